/*
 * Checks which XML documents the reader accepts, what it says about those it refuses, and how
 * accepted ones become a juce::XmlElement tree. Most tests pass text straight to XmlReader::parse
 * through a small helper, and the last goes through readFile to cover sizes and paths. A result
 * carries either a root or an error text, and the tests look for a telling part of that text
 * instead of the full message. Limits are tried on both sides, at the last accepted value and one
 * beyond.
 */
#include "data/XmlReader.h"
#include "support/CentralModelFixture.h"
#include <gtest/gtest.h>

namespace
{
// Passes the length explicitly, so a NUL inside the text reaches the parser instead of ending the
// document early.
XmlReader::Result parseText (const std::string& text, const XmlReader::Options& options = {})
{
    return XmlReader::parse (text.data(), text.size(), options);
}

// Opens every element before closing one, so the depth equals the argument: nested (2) gives
// <a><a></a></a>.
std::string nested (int depth)
{
    std::string text;

    for (int i = 0; i < depth; ++i)
        text += "<a>";

    for (int i = 0; i < depth; ++i)
        text += "</a>";

    return text;
}
} // namespace

TEST (XmlReader, RefusesHostileAndBrokenDocumentsWithAReason)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        const char* mReason;
    };

    // In the 0xFF row, "<Telvo>" is 7 bytes and "<a -->" 6, so the first bad byte is at offset 13,
    // counted from 0; the encoding error is reported in preference to the broken tag. ED A0 80
    // would decode to U+D800 and F4 90 80 80 to U+110000, neither of which UTF-8 allows. The NUL
    // row needs its length of 8, or std::string would stop after "<a>".
    const Case cases[] = {
        { "30,000 levels", nested (30000), "nest deeper than 64" },
        { "one level too deep", nested (65), "nest deeper than 64" },
        { "instruction inside", "<Telvo><?b?>c</Telvo>", "processing instructions" },
        { "instruction before the root", "<?xml-stylesheet href=\"a\"?><Telvo/>", "processing instructions" },
        { "tag broken by --> and 0xFF", "<Telvo><a -->" + std::string (4096, '\xFF'), "not valid UTF-8 (byte 13)" },
        { "entity declaration", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>", "DTD" },
        { "external entity", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", "DTD" },
        { "overlong slash", "<a>\xC0\xAF</a>", "not valid UTF-8" },
        { "surrogate", "<a>\xED\xA0\x80</a>", "not valid UTF-8" },
        { "past U+10FFFF", "<a>\xF4\x90\x80\x80</a>", "not valid UTF-8" },
        { "cut sequence at the end", "<a/>\xE2\x82", "not valid UTF-8" },
        { "NUL byte", std::string ("<a>\0</a>", 8), "not valid UTF-8" },
        { "surrogate by reference", "<a b=\"&#xD800;\"/>", "invalid character" },
        { "two roots", "<a/><b/>", "more than one root" },
        { "no root", "<?xml version=\"1.0\"?>", "No document element" },
        { "declaration after the root", "<a/><?xml version=\"1.0\"?>", "" },
        { "unclosed", "<a><b></a>", "not well-formed" },
        { "empty", "", "" },
        { "too many attributes", "<a " + []
                                     { std::string s; for (int i = 0; i < 300; ++i) s += "x" + std::to_string (i) + "=\"\" "; return s; }()
                                     + "/>",
          "more than 256 attributes" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        const auto result = parseText (c.mText);
        // A refused document must give no partial tree, even where the fault comes after a
        // complete root, as in "<a/><b/>".
        EXPECT_EQ (result.mRoot, nullptr);
        EXPECT_TRUE (result.mError.isNotEmpty());
        EXPECT_TRUE (result.mError.contains (c.mReason)) << result.mError;
    }
}

TEST (XmlReader, CapsAreTheCallersChoice)
{
    const std::string text = "<a><b/></a>"; // 11 bytes, two levels

    // Both caps are inclusive: 11 bytes pass a cap of 11 and two levels a cap of 2, while lowering
    // either by one refuses the same text.
    EXPECT_NE (parseText (text, { 11, 2 }).mRoot, nullptr);
    EXPECT_TRUE (parseText (text, { 10, 2 }).mError.contains ("larger than 10 bytes"));
    EXPECT_TRUE (parseText (text, { 11, 1 }).mError.contains ("deeper than 1 levels"));
    // The deepest document the default options accept; the table above refuses 65 levels.
    EXPECT_NE (parseText (nested (64)).mRoot, nullptr);
}

TEST (XmlReader, NamesStartingWithADigitOnlyWhenAsked)
{
    // Telvo.cfg names flags after serials such as 01001002.
    const std::string text = "<Telvo><01001002 value=\"1\"></01001002><_x/><__y/><!-- <1 --><![CDATA[<2 <_3]]></Telvo>";

    // XML does not let a name start with a digit, so the default options refuse the element.
    EXPECT_TRUE (parseText (text).mError.contains ("not well-formed"));

    const auto result = parseText (text, { XmlReader::DefaultMaxBytes, XmlReader::DefaultMaxDepth, true });
    ASSERT_NE (result.mRoot, nullptr) << result.mError;
    // The three elements and the CDATA text make four children; the comment makes none.
    ASSERT_EQ (result.mRoot->getNumChildElements(), 4);
    EXPECT_EQ (result.mRoot->getChildElement (0)->getTagName(), "01001002");
    EXPECT_EQ (result.mRoot->getChildElement (0)->getStringAttribute ("value"), "1");
    EXPECT_EQ (result.mRoot->getChildElement (1)->getTagName(), "_x");
    EXPECT_EQ (result.mRoot->getChildElement (2)->getTagName(), "__y");
    // "<2" and "<_3" look like tags but are character data, so allowing digit names must leave
    // them untouched. In the same way _x and __y must keep exactly the underscores they came with.
    EXPECT_EQ (result.mRoot->getChildElement (3)->getText(), "<2 <_3");
}

TEST (XmlReader, ConvertsWhatItAccepts)
{
    // Starts with the three-byte UTF-8 byte order mark, which has to be skipped for the XML
    // declaration to count as the start of the document.
    const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- note -->"
                             "<Telvo Version=\"2\" name=\"A &amp; B &#x263A;\">\n  <First x='1'/>text<![CDATA[<c>]]><Second/>\n</Telvo>\n";

    const auto result = parseText (text);
    ASSERT_NE (result.mRoot, nullptr) << result.mError;
    const auto& root = *result.mRoot;

    EXPECT_EQ (root.getTagName(), "Telvo");
    EXPECT_EQ (root.getNumAttributes(), 2);
    EXPECT_EQ (root.getAttributeName (0), "Version");
    EXPECT_EQ (root.getStringAttribute ("name"), juce::String::fromUTF8 ("A & B \xE2\x98\xBA"));

    // The line breaks and indentation between elements make no children, and "text" stays apart
    // from the CDATA section right after it.
    ASSERT_EQ (root.getNumChildElements(), 4);
    EXPECT_EQ (root.getChildElement (0)->getTagName(), "First");
    EXPECT_EQ (root.getChildElement (0)->getStringAttribute ("x"), "1");
    EXPECT_EQ (root.getChildElement (1)->getText(), "text");
    EXPECT_EQ (root.getChildElement (2)->getText(), "<c>");
    EXPECT_EQ (root.getChildElement (3)->getTagName(), "Second");
}

TEST (XmlReader, ReadsWhatTheToolkitWrites)
{
    juce::XmlElement written ("PRS");
    // An XML parser turns a literal tab or line break in an attribute into a space, so this value
    // survives only if it is written as character references.
    written.setAttribute ("a", "x\"<>&'\t\n");
    auto* child = written.createNewChildElement ("PRS_IMPULSE_PATH");
    child->setAttribute ("value", juce::String::fromUTF8 ("/home/\xC3\xA9t\xC3\xA9/ir.wav"));
    child->addTextElement ("some text");

    const auto text = written.toString().toStdString();
    const auto result = parseText (text);

    ASSERT_NE (result.mRoot, nullptr) << result.mError;
    // Passing false makes the order of attributes count as well.
    EXPECT_TRUE (result.mRoot->isEquivalentTo (&written, false));
}

TEST (XmlReader, FilesAreCheckedBeforeTheyAreRead)
{
    TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("doc.xml");

    ASSERT_TRUE (file.replaceWithText ("<a><b/></a>"));
    EXPECT_NE (XmlReader::readFile (file).mRoot, nullptr);
    EXPECT_TRUE (XmlReader::readFile (file, { 10, 64 }).mError.contains ("larger than 10 bytes"));

    EXPECT_TRUE (XmlReader::readFile (folder.getFolder().getChildFile ("missing.xml")).mError.contains ("cannot be opened"));
    // A folder given as the path is reported like a missing file.
    EXPECT_TRUE (XmlReader::readFile (folder.getFolder()).mError.contains ("cannot be opened"));
}
