/*
 * Turns XML bytes into a tree of JUCE elements and refuses input that breaks its limits or rules.
 * parse() checks size and encoding on the raw bytes, marks names if asked, lets pugixml build its
 * own tree, checks the nodes at document level and then has TreeConverter copy the root into JUCE
 * elements. The order matters: the converter relies on a root found beforehand and on markers put
 * in before the parse. A failure gives a Result with a null root and a reason. readFile() feeds
 * the same path from disk.
 */
#include "XmlReader.h"
#include "UserFileStream.h"
#include <pugixml.hpp>

namespace
{
/** Attribute lookups in the toolkit's element are linear; this keeps a crafted tag cheap. */
constexpr size_t MaxAttributesPerElement = 256;

/** Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past
    U+10FFFF included) or is NUL, which no text of ours holds; size when there is none. */
size_t findInvalidUtf8 (const juce::uint8* text, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto lead = text[i];

        if (lead == 0)
            return i;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t length = 0;
        juce::uint32 codePoint = 0, smallest = 0;

        // The lead byte gives the sequence length, its share of the code point's bits and the
        // smallest code point that needs this length. E2 82 AC starts with 2, becomes 0x82 and
        // ends as 0x20AC, which is above 0x800 and so passes. A stray continuation byte such as
        // 0x80 matches none of the patterns.
        if ((lead & 0xE0) == 0xC0)
            length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
        else
            return i;

        // Written as a subtraction so that it cannot overflow, and tested before the loop below
        // reads the following bytes.
        if (size - i < length)
            return i;

        for (size_t k = 1; k < length; ++k)
        {
            const auto next = text[i + k];
            if ((next & 0xC0) != 0x80)
                return i;

            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }

        // An overlong form shows up as a value below smallest: C0 AF decodes to 0x2F, which is
        // under 0x80.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return i;

        i += length;
    }

    return size;
}

/** Character references can name what the raw text may not hold. */
bool isValidText (const char* text)
{
    const auto size = std::strlen (text);
    return findInvalidUtf8 (reinterpret_cast<const juce::uint8*> (text), size) == size;
}

/** Put before element names that start with a digit, and before names that start with it, so
    that taking one off after the parse gives every name back exactly. */
constexpr char NameMarker = '_';

bool startsWith (const char* text, size_t size, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return size >= length && std::memcmp (text, prefix, length) == 0;
}

/** The text with NameMarker put before each element name that starts with a digit or with the
    marker; comments and CDATA sections are copied as they are. */
std::string markDigitLeadingNames (const char* text, size_t size)
{
    std::string marked;
    marked.reserve (size + size / 16);

    auto copyThrough = [&] (size_t& i, const char* terminator)
    {
        // The terminator is copied along with the section. When it is missing, the rest of the
        // text is copied unchanged and the parser is left to refuse it.
        const auto* end = std::search (text + i, text + size, terminator, terminator + std::strlen (terminator));
        const auto next = end == text + size ? size : (size_t) (end - text) + std::strlen (terminator);
        marked.append (text + i, next - i);
        i = next;
    };

    for (size_t i = 0; i < size;)
    {
        if (startsWith (text + i, size - i, "<!--"))
            copyThrough (i, "-->");
        else if (startsWith (text + i, size - i, "<![CDATA["))
            copyThrough (i, "]]>");
        else if (text[i] == '<')
        {
            marked += text[i++];

            if (i < size && text[i] == '/')
                marked += text[i++];

            // Start and end tags are marked alike, or they would no longer match. The name 12AB
            // becomes _12AB and _x becomes __x; convert() later takes one marker off each.
            if (i < size && ((text[i] >= '0' && text[i] <= '9') || text[i] == NameMarker))
                marked += NameMarker;
        }
        else
            marked += text[i++];
    }

    return marked;
}

XmlReader::Result refuse (const juce::String& reason)
{
    return { nullptr, reason };
}

/** Builds the toolkit's tree from the parsed one, checking what the parser lets through. The
    recursion is bounded by the depth cap, which is checked first. */
class TreeConverter
{
public:
    TreeConverter (int maxDepth, bool markedNames) : mMaxDepth (maxDepth), mMarkedNames (markedNames) {}

    std::unique_ptr<juce::XmlElement> convert (const pugi::xml_node& node, int depth)
    {
        // The root is converted at depth 1, so a cap of 64 accepts 64 levels and refuses the 65th.
        if (depth > mMaxDepth)
            return fail ("elements nest deeper than " + juce::String (mMaxDepth) + " levels");

        const auto* name = node.name();
        if (mMarkedNames && *name == NameMarker)
            ++name;

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        size_t attributeCount = 0;

        for (const auto& attribute : node.attributes())
        {
            if (++attributeCount > MaxAttributesPerElement)
                return fail ("an element has more than " + juce::String (MaxAttributesPerElement) + " attributes");

            // pugixml has expanded character references by now. A numeric reference to U+D800 is
            // plain ASCII in the raw text, so the check in parse() cannot catch it.
            if (! isValidText (attribute.value()))
                return fail (invalidReference());

            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attribute.name())),
                                   juce::String::fromUTF8 (attribute.value()));
        }

        // Built from the last child backwards: prepending is constant time, appending is not.
        for (auto child = node.last_child(); child; child = child.previous_sibling())
        {
            switch (child.type())
            {
                case pugi::node_element:
                    // The parent element takes ownership of the released child. On failure the
                    // null passes up through the levels, the partly built elements are freed by
                    // their owners, and mError keeps the reason set where the failure happened.
                    if (auto converted = convert (child, depth + 1))
                        element->prependChildElement (converted.release());
                    else
                        return nullptr;
                    break;

                case pugi::node_pcdata:
                case pugi::node_cdata:
                    if (! isValidText (child.value()))
                        return fail (invalidReference());

                    // Character data and CDATA both become plain text elements, so the difference
                    // between them is not kept.
                    element->prependChildElement (juce::XmlElement::createTextElement (juce::String::fromUTF8 (child.value())));
                    break;

                case pugi::node_pi:
                    return fail (processingInstruction());

                case pugi::node_null:
                case pugi::node_document:
                case pugi::node_comment:
                case pugi::node_declaration:
                case pugi::node_doctype:
                default:
                    return fail ("unexpected markup inside an element");
            }
        }

        return element;
    }

    juce::String getError() const { return mError; }

    static juce::String processingInstruction() { return "processing instructions are not accepted"; }

private:
    static juce::String invalidReference() { return "a character reference names an invalid character"; }

    std::unique_ptr<juce::XmlElement> fail (const juce::String& reason)
    {
        mError = reason;
        return nullptr;
    }

    int mMaxDepth;
    bool mMarkedNames;
    juce::String mError;
};
} // namespace

XmlReader::Result XmlReader::parse (const void* data, size_t size, const Options& options)
{
    if (size > options.mMaxBytes)
        return refuse ("the document is larger than " + juce::String ((juce::uint64) options.mMaxBytes) + " bytes");

    auto* text = static_cast<const juce::uint8*> (data);

    if (size >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF)
        text += 3, size -= 3;

    if (const auto invalid = findInvalidUtf8 (text, size); invalid != size)
        return refuse ("the text is not valid UTF-8 (byte " + juce::String ((juce::uint64) invalid) + ")");

    // The doctype, processing instructions and declarations are kept in the tree so that they
    // can be refused below instead of being skipped unseen.
    std::string marked;
    if (options.mDigitLeadingNames)
    {
        // text is about to point into marked, which is declared outside this block so that it
        // stays alive until the parse. Offsets in a parse error therefore count the added markers
        // too.
        marked = markDigitLeadingNames (reinterpret_cast<const char*> (text), size);
        text = reinterpret_cast<const juce::uint8*> (marked.data());
        size = marked.size();
    }

    pugi::xml_document document;
    // Comments are not requested, so pugixml drops them and they reach neither the switch below
    // nor the one in convert(). The encoding is fixed because the text was checked as UTF-8, and
    // detection might settle on another one.
    const auto parsed = document.load_buffer (text, size, pugi::parse_default | pugi::parse_doctype | pugi::parse_pi | pugi::parse_declaration, pugi::encoding_utf8);
    if (! parsed)
        return refuse ("not well-formed XML at byte " + juce::String ((juce::int64) parsed.offset) + ": " + parsed.description());

    pugi::xml_node root;

    for (const auto& child : document.children())
    {
        switch (child.type())
        {
            case pugi::node_element:
                if (root)
                    return refuse ("the document has more than one root element");
                root = child;
                break;

            case pugi::node_declaration:
                // A second declaration is caught here as well, since it cannot be the first child.
                if (child != document.first_child())
                    return refuse ("the XML declaration is not at the start");
                break;

            case pugi::node_doctype:
                return refuse ("document type declarations (DTD) are not accepted");

            case pugi::node_pi:
                return refuse (TreeConverter::processingInstruction());

            case pugi::node_null:
            case pugi::node_document:
            case pugi::node_pcdata:
            case pugi::node_cdata:
            case pugi::node_comment:
            default:
                return refuse ("text outside the root element");
        }
    }

    // The parser itself refuses a document without an element.
    TreeConverter converter (options.mMaxDepth, options.mDigitLeadingNames);
    auto element = converter.convert (root, 1);

    if (element == nullptr)
        return refuse (converter.getError());

    return { std::move (element), {} };
}

XmlReader::Result XmlReader::parse (const juce::MemoryBlock& data, const Options& options)
{
    return parse (data.getData(), data.getSize(), options);
}

XmlReader::Result XmlReader::readFile (const juce::File& file, const Options& options)
{
    // The cap goes to the reader too, and an oversized file gets the same message as an oversized
    // buffer.
    auto contents = UserFileStream::readWhole (file, (juce::int64) options.mMaxBytes);
    switch (contents.mRefusal)
    {
        case UserFileStream::Refusal::None:
            return parse (contents.mData, options);
        case UserFileStream::Refusal::TooLarge:
            return refuse ("the document is larger than " + juce::String ((juce::uint64) options.mMaxBytes) + " bytes");
        case UserFileStream::Refusal::NotAFile:
            return refuse ("the file cannot be opened");
        case UserFileStream::Refusal::Unreadable:
        default:
            return refuse ("the file cannot be read");
    }
}

juce::int64 XmlReader::getIntAttribute (const juce::XmlElement& element, juce::StringRef name)
{
    // value stays at or below 2^62, so the cast and the negation at the end cannot overflow. Below
    // saturation / 10 = 461168601842738790 the next digit yields at most 4611686018427387899; from
    // that quotient upwards the next digit pins the value to 2^62, where it stays.
    constexpr juce::uint64 saturation = (juce::uint64) 1 << 62;

    // A missing attribute gives an empty string, so the loop takes no turn and the result is 0.
    // The text "  -12ab" gives -12.
    auto p = element.getStringAttribute (name).getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::uint64 value = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = value >= saturation / 10 ? saturation : value * 10 + (juce::uint64) (c - '0');

    return negative ? -(juce::int64) value : (juce::int64) value;
}

juce::XmlElement* XmlReader::getFirstChild (const juce::XmlElement& element, juce::StringRef tag)
{
    // Looks at direct children in document order; a matching tag deeper in the tree is not found.
    for (auto* child : element.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}
