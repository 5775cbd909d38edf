/*
 * Gives a test a local update server and a DownloadUpdate that is pointed at it through the
 * model's configuration. A test builds entries with the text helpers, hands them to serveList(),
 * and then calls fetchList(), which asks for the list at the model's address. bodyOf() makes file
 * contents to serve, and holds() and filesUnderBase() check what ended up on disk.
 */
#include "DownloadFixture.h"

void DownloadFixture::SetUp()
{
    CentralModelFixture::SetUp();

    baseFolder().createDirectory();
    // The file has to be in place before the model is asked for its address; the next assertion
    // proves that the model took the address from it.
    ASSERT_TRUE (baseFolder().getChildFile ("Telvo.cfg").replaceWithText ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><UpdateServer Address=\"" + mServer.getAddress() + "\"/></Telvo>\n"));
    ASSERT_EQ (model().mUpdateServer, mServer.getAddress());
    mDownload = std::make_unique<DownloadUpdate>();
}

void DownloadFixture::TearDown()
{
    // Goes before the base fixture is torn down, so no download object outlives the set-up it was
    // made in.
    mDownload.reset();
    CentralModelFixture::TearDown();
}

void DownloadFixture::fetchList()
{
    // Only a hang reaches this.
    constexpr juce::uint32 fetchWaitMs = 60000;
    ASSERT_TRUE (mDownload->startListFetch (model().mUpdateServer));
    const auto deadline = juce::Time::getMillisecondCounter() + fetchWaitMs;
    // Polls until the fetch is no longer busy. Running out of time is not reported here: the state
    // check below fails instead.
    while (mDownload->isBusy() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    ASSERT_EQ (mDownload->getListState(), DownloadUpdate::ListState::Fetched);
}

void DownloadFixture::serveList (const juce::String& body)
{
    mServer.serve ("/products.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ambrel>" + body + "</ambrel>\n");
}

juce::String DownloadFixture::applicationEntry (const juce::String& version, const juce::String& url) const
{
    juce::StringArray parts;
    // The version needs three parts: "2.1.5" gives vermaj 2, verint 1 and vermin 5. A missing part
    // comes out as an empty element.
    parts.addTokens (version, ".", {});
    return "<products><Telvo2><id>Telvo2</id><vermaj>" + parts[0] + "</vermaj><verint>" + parts[1] + "</verint><vermin>" + parts[2]
           + "</vermin><winfileurl>" + url + "</winfileurl><name>Telvo " + version + "</name><description>Fixes</description></Telvo2></products>";
}

juce::String DownloadFixture::firmwareEntry (const juce::String& modelName, int major, int minor, const juce::StringArray& urls, juce::int64 fileSize) const
{
    // One address gives a single file; otherwise the first two become part A and part B, and
    // further ones are ignored.
    juce::String addresses;
    if (urls.size() == 1)
        addresses = "<fileurl>" + urls[0] + "</fileurl>";
    else
        addresses = "<fileurl_fwa>" + urls[0] + "</fileurl_fwa><fileurl_fwb>" + urls[1] + "</fileurl_fwb>";

    return "<" + modelName + "><id>" + modelName + "</id><vermaj>" + juce::String (major) + "</vermaj><vermin>" + juce::String (minor)
           + "</vermin>" + addresses + "<name>" + modelName + " firmware</name><filesize>" + juce::String (fileSize)
           + "</filesize><description>Better sound</description></" + modelName + ">";
}

juce::String DownloadFixture::impulseEntry (const juce::String& name, const juce::String& url, juce::int64 fileSize) const
{
    // The checksum is a fixed text, not worked out from the file served at url.
    return "<impulse><name>" + name + "</name><fileurl>" + url + "</fileurl><filesize>" + juce::String (fileSize)
           + "</filesize><filechecksum>12;34</filechecksum><description>A cabinet</description></impulse>";
}

juce::MemoryBlock DownloadFixture::bodyOf (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    // Each step adds 7 and each seed shifts the start by 31, modulo 256: seed 1 begins 31, 38, 45.
    // The pattern repeats every 256 bytes, and seeds 256 apart give the same block.
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) ((i * 7 + (size_t) seed * 31) & 0xff);

    return block;
}

bool DownloadFixture::holds (const juce::File& file, const juce::MemoryBlock& contents)
{
    juce::MemoryBlock actual;
    return file.existsAsFile() && file.loadFileAsData (actual) && actual == contents;
}

juce::StringArray DownloadFixture::filesUnderBase() const
{
    juce::StringArray files;
    for (const auto& entry : juce::RangedDirectoryIterator (baseFolder(), true, "*", juce::File::findFiles))
        files.add (entry.getFile().getRelativePathFrom (baseFolder()));

    // Directory order is not defined, so a case-sensitive sort gives tests a list they can
    // compare.
    files.sort (false);
    return files;
}

void DownloadFixture::connectDevice (DeviceModel deviceModel, int major, int minor)
{
    // Sets the model's fields directly; no device is plugged in or opened.
    model().mDeviceModel = deviceModel;
    model().mDeviceVersion = DeviceVersion {}.withFirmware (major, minor);
}
