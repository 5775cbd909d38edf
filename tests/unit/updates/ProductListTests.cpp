/*
 * Checks how ProductList turns an XML product list into application, impulse and firmware entries,
 * and how listed versions compare with what is installed. Text goes through the local parse helper
 * to a root element, which the read functions then search; a refused entry shows as an empty
 * optional, or as an item absent from the impulse list. The version comparisons and leadingNumber
 * are tested on plain numbers and strings, without XML.
 */
#include "data/LeadingNumber.h"
#include "updates/ProductList.h"
#include <gtest/gtest.h>

namespace
{
// Hands over the UTF-8 bytes without a terminating zero, since getNumBytesAsUTF8 leaves it out.
// The result may be null, which callers check before they use the root.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return ProductList::parse (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// The children of a complete entry, without the element around them. Cases below make their
// variants by replacing exact pieces of this text; a piece that no longer matches is left as it
// is, and the case would then test the complete entry.
const char* const Application = "<id>Telvo2</id><vermaj>2</vermaj><verint>0</verint><vermin>14</vermin>"
                                "<winfileurl>http://h/TelvoSetup.exe</winfileurl><name>Telvo 2.0.14</name>";

juce::String withApplication (const juce::String& telvo2Body)
{
    return "<ambrel><products><Telvo2>" + telvo2Body + "</Telvo2></products></ambrel>";
}
} // namespace

TEST (ProductList, ParsingFollowsTheListRules)
{
    struct Case
    {
        const char* mWhat;
        juce::String mText;
        bool mOffered;
        int mMinor;
        const char* mUrl;
    };

    // With 7 in a nested element between 1 and x, the text joins to 17x, whose leading digits give
    // 17. Of 16 and 99 the first counts. A vermin of beta reads as 0 and the entry is still
    // offered, unlike one whose verint is missing.
    const Case cases[] {
        { "complete entry", withApplication (Application), true, 14, "http://h/TelvoSetup.exe" },
        { "root of another case", "<Ambrel><products><Telvo2>" + juce::String (Application) + "</Telvo2></products></Ambrel>", false, 0, "" },
        { "other names ignore case",
          "<ambrel><PRODUCTS><telvo2><id>Telvo2</id><VERMAJ>2</VERMAJ><VerInt>0</VerInt><vermin>15</vermin><WinFileUrl>http://h/a.exe</WinFileUrl><NAME>n</NAME></telvo2></PRODUCTS></ambrel>",
          true,
          15,
          "http://h/a.exe" },
        { "the first of two wins", withApplication (juce::String (Application).replace ("<vermin>14</vermin>", "<vermin>16</vermin><vermin>99</vermin>")), true, 16, "http://h/TelvoSetup.exe" },
        { "all the text inside counts", withApplication (juce::String (Application).replace ("<vermin>14</vermin>", "<vermin>1<b>7</b>x</vermin>")), true, 17, "http://h/TelvoSetup.exe" },
        { "a number is its leading digits", withApplication (juce::String (Application).replace ("<vermin>14</vermin>", "<vermin>18rc2</vermin>")), true, 18, "http://h/TelvoSetup.exe" },
        { "no digits read as 0", withApplication (juce::String (Application).replace ("<vermin>14</vermin>", "<vermin>beta</vermin>")), true, 0, "http://h/TelvoSetup.exe" },
        { "addresses lose surrounding blanks", withApplication (juce::String (Application).replace ("http://h/TelvoSetup.exe", "\n  http://h/b.exe\n")), true, 14, "http://h/b.exe" },
        { "id of another case", withApplication (juce::String (Application).replace ("<id>Telvo2</id>", "<id>TELVO2</id>")), false, 0, "" },
        { "id with blanks", withApplication (juce::String (Application).replace ("<id>Telvo2</id>", "<id> Telvo2 </id>")), false, 0, "" },
        { "missing name", withApplication (juce::String (Application).replace ("<name>Telvo 2.0.14</name>", "")), false, 0, "" },
        { "missing verint", withApplication (juce::String (Application).replace ("<verint>0</verint>", "")), false, 0, "" },
        { "missing address", withApplication (juce::String (Application).replace ("<winfileurl>http://h/TelvoSetup.exe</winfileurl>", "")), false, 0, "" },
        { "not XML", "<ambrel><products>", false, 0, "" },
        { "a DTD", "<!DOCTYPE ambrel [<!ENTITY v \"14\">]>" + withApplication (Application), false, 0, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mWhat);
        const auto root = parse (c.mText);
        // Text that does not parse counts as no entry, so broken XML and an entry with a missing
        // part meet the same check.
        const auto entry = root != nullptr ? ProductList::readApplication (*root) : std::nullopt;

        ASSERT_EQ (entry.has_value(), c.mOffered);
        if (entry)
        {
            EXPECT_EQ (entry->mVersion[0], 2);
            EXPECT_EQ (entry->mVersion[2], c.mMinor);
            EXPECT_EQ (entry->mUrl, c.mUrl);
            // No row has a description, so its absence leaves the text empty without refusing the
            // entry.
            EXPECT_EQ (entry->mDescription, "");
        }
    }
}

TEST (ProductList, ImpulseEntriesAreExactlyNamedAndComplete)
{
    auto entry = [] (const juce::String& tag, const juce::String& name, const juce::String& omit = {})
    {
        juce::String body = "<name>" + name + "</name><fileurl>http://h/" + name + ".spk</fileurl><filesize>1180443</filesize>"
                                                                                   "<filechecksum>77;4096</filechecksum><description>d</description>";
        // Renames the tags instead of removing them: filesize becomes xfilesize, so the value is
        // still there but under a name the reader does not look for.
        if (omit.isNotEmpty())
            body = body.replace ("<" + omit + ">", "<x" + omit + ">").replace ("</" + omit + ">", "</x" + omit + ">");
        return "<" + tag + ">" + body + "</" + tag + ">";
    };

    const auto root = parse ("<ambrel>" + entry ("impulse", "A") + entry ("IMPULSE", "B") + entry ("Impulse", "C") + entry ("impulse", "")
                             + entry ("impulse", "D", "filesize") + entry ("impulse", "E", "filechecksum") + entry ("impulse", "F", "fileurl")
                             + entry ("impulse", "G", "description") + "<products><impulse>" + entry ("impulse", "H") + "</impulse></products>"
                             + entry ("impulse", "I") + "</ambrel>");
    ASSERT_NE (root, nullptr);

    const auto impulses = ProductList::readImpulses (*root);
    ASSERT_EQ (impulses.size(), 3u);
    EXPECT_EQ (impulses[0].mName, "A");
    EXPECT_EQ (impulses[0].mUrl, "http://h/A.spk");
    EXPECT_EQ (impulses[0].mFileSize, 1180443);
    EXPECT_EQ (impulses[0].mChecksum[0], 77);
    EXPECT_EQ (impulses[0].mChecksum[1], 4096);
    EXPECT_EQ (impulses[0].mDescription, "d");
    EXPECT_EQ (impulses[1].mName, "G"); // "description" is optional
    EXPECT_EQ (impulses[1].mDescription, "");
    EXPECT_EQ (impulses[2].mName, "I");
}

TEST (ProductList, FirmwareEntriesByModel)
{
    // The pello element is in lower case and still found, while the id inside must match exactly.
    // KS640 has a plain fileurl and part A, which do not make up for the missing part B.
    const auto root = parse ("<ambrel><firmware>"
                             "<pello><id>Pello</id><vermaj>2</vermaj><vermin>10</vermin><fileurl>http://h/P.fwu</fileurl><name>P</name><filesize>4096</filesize></pello>"
                             "<Orlo><id>orlo</id><vermaj>2</vermaj><vermin>10</vermin><fileurl>http://h/O.fwu</fileurl><name>O</name><filesize>1</filesize></Orlo>"
                             "<HR310><id>HR310</id><vermaj>2</vermaj><vermin>5</vermin><fileurl_fwa>http://h/A.fwa</fileurl_fwa><fileurl_fwb>http://h/A.fwb</fileurl_fwb><name>H</name><filesize>8192</filesize><description>d</description></HR310>"
                             "<KS640><id>KS640</id><vermaj>1</vermaj><vermin>20</vermin><fileurl>http://h/K.fwu</fileurl><fileurl_fwa>http://h/K.fwa</fileurl_fwa><name>K</name><filesize>1</filesize></KS640>"
                             "</firmware></ambrel>");
    ASSERT_NE (root, nullptr);

    const auto pello = ProductList::readFirmware (*root, DeviceModel::Pello);
    ASSERT_TRUE (pello.has_value());
    EXPECT_EQ (pello->mMajor, 2);
    EXPECT_EQ (pello->mMinor, 10);
    EXPECT_EQ (pello->mUrls, juce::StringArray ({ "http://h/P.fwu" }));
    EXPECT_EQ (pello->mFileSize, 4096);

    EXPECT_FALSE (ProductList::readFirmware (*root, DeviceModel::Orlo).has_value()); // "id" is exact
    EXPECT_FALSE (ProductList::readFirmware (*root, DeviceModel::KS640).has_value()); // part B missing
    EXPECT_FALSE (ProductList::readFirmware (*root, DeviceModel::None).has_value());

    const auto hr = ProductList::readFirmware (*root, DeviceModel::HR310);
    ASSERT_TRUE (hr.has_value());
    EXPECT_EQ (hr->mUrls, juce::StringArray ({ "http://h/A.fwa", "http://h/A.fwb" }));
    EXPECT_EQ (hr->mDescription, "d");
}

TEST (ProductList, LeadingNumbers)
{
    // Reading starts at the first character, so a blank or a sign before the digits gives 0. 014
    // is decimal 14, not octal 12, and twenty nines stop at the largest int instead of
    // overflowing.
    const std::pair<const char*, int> cases[] { { "14", 14 }, { "014", 14 }, { "2abc", 2 }, { "", 0 }, { "x1", 0 }, { " 3", 0 }, { "-3", 0 }, { "99999999999999999999", std::numeric_limits<int>::max() } };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (leadingNumber (text), expected) << text;
}

TEST (ProductList, ApplicationVersionsAboveTheInstalledOneAreNewer)
{
    // The installed version is not passed in: 2.0.13 is not newer and 2.0.14 is, which puts it at
    // 2.0.13, and the rows must move with it. The first difference decides, so 2.1.0 is newer
    // though 0 is below 13, and 1.9.99 is older.
    const std::pair<std::array<int, 3>, bool> cases[] {
        { { 2, 0, 13 }, false },
        { { 1, 9, 99 }, false },
        { { 2, 0, 12 }, false },
        { { 0, 0, 0 }, false },
        { { 2, 0, 14 }, true },
        { { 2, 1, 0 }, true },
        { { 3, 0, 0 }, true },
        { { 2, 1, 12 }, true },
    };

    for (const auto& [version, newer] : cases)
    {
        const int listed[3] { version[0], version[1], version[2] };
        EXPECT_EQ (ProductList::isNewerApplication (listed), newer) << version[0] << "." << version[1] << "." << version[2];
    }
}

TEST (ProductList, FirmwareVersionsCompareMajorThenMinor)
{
    struct Case
    {
        int mDeviceMajor, mDeviceMinor, mListMajor, mListMinor;
        bool mNewer;
    };

    // A higher major wins whatever the minors are: 3.0 is newer than 2.10, and 2.99 is not newer
    // than 3.0. Equal versions are not newer.
    const Case cases[] {
        { 2, 10, 2, 9, false }, // minor 10 is above 9 as a whole number
        { 2, 10, 3, 0, true },
        { 2, 10, 2, 10, false },
        { 2, 10, 2, 11, true },
        { 3, 0, 2, 99, false },
        { 1, 13, 1, 14, true },
        { 255, 255, 3, 0, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ProductList::isNewerFirmware (c.mDeviceMajor, c.mDeviceMinor, c.mListMajor, c.mListMinor), c.mNewer)
            << c.mDeviceMajor << "." << c.mDeviceMinor << " vs " << c.mListMajor << "." << c.mListMinor;
}
