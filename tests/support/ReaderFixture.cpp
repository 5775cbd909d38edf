/*
 * Feeds hand-made device reports to the reader's handlers and compares the outcome with tables of
 * expected effects. Each case starts from a reset model, reader and writer, so that nothing
 * carries over from the row before. Its reports then go through feed, which picks the handler by
 * the selected model. The writer probe collects what the handlers hand on: a pending
 * acknowledgement and queued commands.
 */
#include "ReaderFixture.h"
#include "device/Clock.h"
#include "device/ParameterStores.h"

std::vector<std::vector<int>> WriterProbe::takeCommands()
{
    std::vector<std::vector<int>> commands;
    std::lock_guard<std::mutex> lock (mQueueLock);

    for (const auto& entry : mQueue.getEntries())
        if (entry.mKind == QueuedEntry::Kind::Command)
            commands.push_back (entry.mValues);

    // Entries of other kinds go too, though they are not returned. Copy and clear share one lock,
    // so no entry queued in between is lost.
    mQueue.clear();
    return commands;
}

bool WriterProbe::takeAcknowledge()
{
    // Reads and clears in one step, so a second call gives false until a new acknowledgement is
    // asked for.
    return mAcknowledgePending.exchange (false);
}

void ReaderFixture::SetUp()
{
    CentralModelFixture::SetUp();
    mReader.useWriter (&mWriter);
    Clock::setSourcesForTests ([this]
                               { return mNow.load(); },
                               {});
}

void ReaderFixture::TearDown()
{
    CentralModelFixture::TearDown();
}

void ReaderFixture::selectDevice (DeviceModel model, const juce::String& serial)
{
    auto& central = CentralModelFixture::model();
    // The reset goes first, so that the serial and model set below stand whatever it clears.
    central.resetDeviceState();
    central.setSerial (serial);
    central.mDeviceModel = model;
}

void ReaderFixture::runCases (DeviceModel deviceModel, DeviceMode mode, const std::vector<ReaderCase>& cases)
{
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.mName);
        selectDevice (deviceModel);
        auto& central = model();
        central.mParametersChanged = false;
        central.mPresetSelectionChanged = false;
        central.mDeviceMode = mode;
        mReader.mOperationDone = false;
        mReader.mBlockReceived = false;
        mReader.mNamesComplete = false;
        mReader.mExpectedEntries = 0;
        mReader.mReceivedEntries = 0;
        mReader.mProgress = 0.0f;
        // With -1 everywhere, a check can tell a parameter the reports left alone from one they
        // set to 0.
        for (auto& value : gPresetParameters)
            value = -1;
        // Both results are dropped: these calls only empty the probe.
        mWriter.takeAcknowledge();
        mWriter.takeCommands();

        for (const auto& report : testCase.mReports)
            feed (report);

        EXPECT_EQ (mWriter.takeAcknowledge(), testCase.mAcknowledged);
        testCase.mCheck (central);
        EXPECT_EQ (mWriter.takeCommands(), testCase.mCommands);
    }
}

void ReaderFixture::feed (const HidReport& report)
{
    auto& central = CentralModelFixture::model();

    switch (central.mDeviceModel.load())
    {
        case DeviceModel::HR310:
            mReader.handleHR310Report (central, report);
            break;
        case DeviceModel::KS640:
            mReader.handleKS640Report (central, report);
            break;
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
        case DeviceModel::None:
            mReader.handlePelloReport (central, report);
            break;
    }
}

HidReport ReaderFixture::deviceReport (int type, std::initializer_list<int> payload)
{
    HidReport report {};
    report[1] = (juce::uint8) type;
    size_t index = 2;
    // Bytes beyond the report's end are dropped, and a negative value wraps: -1 is stored as 255.
    for (int byte : payload)
        if (index < report.size())
            report[index++] = (juce::uint8) (byte & 0xFF);
    return report;
}

HidReport ReaderFixture::withBytes (HidReport report, int offset, const std::vector<int>& bytes)
{
    for (size_t i = 0; i < bytes.size() && offset + (int) i < HidReportSize; ++i)
        report[(size_t) offset + i] = (juce::uint8) (bytes[i] & 0xFF);
    return report;
}

std::vector<int> ReaderFixture::textBytes (const char* text)
{
    std::vector<int> bytes;
    // The cast keeps characters above 127 positive, as 128 to 255; the closing zero is not
    // included.
    for (const char* c = text; *c != 0; ++c)
        bytes.push_back ((unsigned char) *c);
    return bytes;
}
