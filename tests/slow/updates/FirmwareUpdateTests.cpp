#include "data/FirmwareFiles.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "support/LiveConnectionFixture.h"
#include "support/RecordingMessageService.h"
#include "updates/CorvaneUpdateComponent.h"
#include <utility>

namespace
{
constexpr int ConnectMs = 6000;
// A deadline for a stuck update: a loaded machine with the sanitizers needs far less.
constexpr int UpdateMs = 90000;

class FirmwareUpdateTest : public LiveConnectionFixture
{
protected:
    std::shared_ptr<SimulatedDevice> plugInLoader (DeviceModel deviceModel)
    {
        auto device = plug (deviceModel);
        device->withState ([] (SimulatedDeviceState& state)
                           { state.mMode = DeviceMode::Update; });
        return device;
    }

    /** Both threads have the device open: an HR-310 or KS-640 loader itself says nothing. */
    bool opens (const std::shared_ptr<SimulatedDevice>& device, int timeoutMs)
    {
        return runUntil ([&]
                         {
                             auto* reader = DeviceReaderThread::getInstance (false);
                             auto* writer = DeviceWriterThread::getInstance (false);
                             return reader != nullptr && writer != nullptr && reader->mDeviceOpen && writer->mDeviceOpen
                                    && model().getSerial() == device->getInfo().mSerial; },
                         timeoutMs);
    }

    /** Connected, with the device's mode (and for a Pello or Orlo its version) reported. */
    void connectInLoader (const std::shared_ptr<SimulatedDevice>& device)
    {
        model();
        ASSERT_TRUE (opens (device, ConnectMs));
        const bool needsVersion = isPelloFamily (device->getState().mModel);
        ASSERT_TRUE (runUntil ([&]
                               { return model().mDeviceMode == DeviceMode::Update && (! needsVersion || model().getFirmwareVersion() >= 0); },
                               ConnectMs));
    }

    /** The device is back from its restart, running the given version in normal mode. */
    bool runsVersion (const std::shared_ptr<SimulatedDevice>& device, int major, int minor)
    {
        return runUntil ([&]
                         { return isConnectedTo (device) && model().mDeviceMode == DeviceMode::Normal
                                  && model().getFirmwareVersion() == major * 100 + minor; },
                         UpdateMs);
    }

    static juce::MemoryBlock pattern (int size, int seed)
    {
        juce::MemoryBlock data ((size_t) size);
        for (int i = 0; i < size; ++i)
            static_cast<juce::uint8*> (data.getData())[i] = (juce::uint8) ((i * 7 + seed) & 0xFF);
        return data;
    }

    juce::File writeFwu (int modelCode, int major, int minor, int size)
    {
        auto data = pattern (size, 1);
        auto* bytes = static_cast<juce::uint8*> (data.getData());
        bytes[1] = (juce::uint8) (modelCode ^ FirmwareHeaderMask);
        bytes[4] = (juce::uint8) (major ^ FirmwareHeaderMask);
        bytes[5] = (juce::uint8) (minor ^ FirmwareHeaderMask);
        auto file = model().mDownloadFolder.getChildFile ("update.fwu");
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    /** A part A whose first two bytes carry the version, as the simulated loader reads it. */
    juce::File writePair (const juce::String& name, int major, int minor, int size)
    {
        auto partA = pattern (size, 2);
        static_cast<juce::uint8*> (partA.getData())[0] = (juce::uint8) major;
        static_cast<juce::uint8*> (partA.getData())[1] = (juce::uint8) minor;
        const auto partB = pattern (size / 2 + 7, 3);
        auto fileA = model().mDownloadFolder.getChildFile (name + ".fwa");
        EXPECT_TRUE (fileA.replaceWithData (partA.getData(), partA.getSize()));
        EXPECT_TRUE (fileA.withFileExtension (".fwb").replaceWithData (partB.getData(), partB.getSize()));
        return fileA;
    }

    static juce::MemoryBlock contentsOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    /** An HR-310 in its loader, offering a pair slow enough to act on during part A. */
    juce::File startSlowHRUpdate (CorvaneUpdateComponent& page, const std::shared_ptr<SimulatedDevice>& hr)
    {
        const auto partA = writePair ("Corvane_HR310_v2_12", 2, 12, 60 * 400);
        hr->setAcknowledgeDelayMs (2);
        EXPECT_TRUE (runUntil ([&]
                               { return page.isUpdateButtonShown(); },
                               ConnectMs));
        page.getUpdateButton().triggerClick();
        return partA;
    }

    /** Part B fails once part A is in: refused when it is read (an empty file), or deleted
        while part A is sent. */
    void expectPartBToldOnce (bool emptyPartB);

    /** The page says text, once (the ticks that would open another box have their chance), and
        has stopped the update. */
    void expectStoppedWithOneMessage (const RecordingMessageService& messages, const CorvaneUpdateComponent& page, const juce::String& text)
    {
        ASSERT_TRUE (runUntil ([&]
                               { return ! messages.getCalls().empty(); },
                               UpdateMs));
        runUntil ([]
                  { return false; },
                  10 * CorvaneUpdateComponent::TickMs);
        ASSERT_EQ (messages.getCalls().size(), 1u);
        EXPECT_EQ (messages.getCalls()[0].mText, text);
        EXPECT_FALSE (page.isTransferRunning());
        EXPECT_FALSE (page.isProgressBarShown());
    }
};

/** A message box as the user meets it: the program keeps running while it is open. Each
    message is recorded, whileOpen (once) runs inside it, then the loop runs on for a while. */
class OpenBoxMessageService : public RecordingMessageService
{
public:
    void showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon) override
    {
        RecordingMessageService::showMessage (title, text, icon);
        if (auto action = std::exchange (mWhileOpen, {}))
            action();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (OpenMs);
    }

    std::function<void()> mWhileOpen;
    static constexpr int OpenMs = 400;
};

const juce::String PartBNotSent = "The second part of the firmware could not be sent. Please run the update again.";

void FirmwareUpdateTest::expectPartBToldOnce (bool emptyPartB)
{
    auto hr = plugInLoader (DeviceModel::HR310);
    connectInLoader (hr);
    OpenBoxMessageService messages;
    CorvaneUpdateComponent page { PageContext::forProgram (model()) };
    const auto partB = startSlowHRUpdate (page, hr).withFileExtension (".fwb");
    if (emptyPartB)
    {
        ASSERT_TRUE (partB.deleteFile() && partB.create().wasOk());
    }

    ASSERT_TRUE (runUntil ([&]
                           { return page.getProgress() > 0.1 && page.isProgressBarShown(); },
                           UpdateMs));
    if (! emptyPartB)
    {
        ASSERT_TRUE (partB.deleteFile());
    }

    expectStoppedWithOneMessage (messages, page, PartBNotSent);
    EXPECT_EQ (page.getProgress(), 0.0);
}
} // namespace

TEST_F (FirmwareUpdateTest, PelloInItsLoaderTakesTheFirmwareAndComesBackWithIt)
{
    auto pello = plugInLoader (DeviceModel::Pello);
    connectInLoader (pello);
    const auto file = writeFwu (3, 2, 9, 19 + 60 * 40 + 11);

    // A request made before the page exists starts the update by itself.
    model().mFirmwareUpdateRequested = true;
    CorvaneUpdateComponent page { PageContext::forProgram (model()) };
    EXPECT_FALSE (model().mFirmwareUpdateRequested);
    EXPECT_TRUE (page.getLabelText().endsWith ("\nNew firmware : 2.09")) << page.getLabelText();

    ASSERT_TRUE (runsVersion (pello, 2, 9));

    const auto transfers = pello->getReceivedTransfers();
    ASSERT_FALSE (transfers.empty());
    EXPECT_EQ (transfers.back().mKind, TransferKind::PelloFirmware);
    EXPECT_EQ (transfers.back().mData, contentsOf (file));
    EXPECT_EQ (page.getProgress(), 0.0);
}

TEST_F (FirmwareUpdateTest, HR310InItsLoaderTakesBothPartsAndComesBack)
{
    auto hr = plugInLoader (DeviceModel::HR310);
    connectInLoader (hr);
    const auto partA = writePair ("Corvane_HR310_v2_12", 2, 12, 60 * 30 + 13);
    hr->clearHostLog();

    CorvaneUpdateComponent page { PageContext::forProgram (model()) };
    EXPECT_TRUE (page.getLabelText().startsWith ("Corvane Serial : " + hr->getInfo().mSerial)) << page.getLabelText();
    EXPECT_TRUE (page.getLabelText().endsWith ("2.12")) << page.getLabelText();
    ASSERT_TRUE (runUntil ([&]
                           { return page.isUpdateButtonShown(); },
                           ConnectMs));
    page.getUpdateButton().triggerClick();

    ASSERT_TRUE (runsVersion (hr, 2, 12));

    const auto transfers = hr->getReceivedTransfers();
    ASSERT_EQ (transfers.size(), 2u);
    EXPECT_EQ (transfers[0].mKind, TransferKind::FirmwarePartA);
    EXPECT_EQ (transfers[0].mData, contentsOf (partA));
    EXPECT_EQ (transfers[1].mKind, TransferKind::FirmwarePartB);
    EXPECT_EQ (transfers[1].mData, contentsOf (partA.withFileExtension (".fwb")));

    // The dump request goes out between the two parts.
    int dumpRequests = 0;
    for (const auto& report : hr->getHostLog())
        dumpRequests += (report[1] == (int) OutReport::Command && report[2] == (int) DeviceCommand::RequestDump) ? 1 : 0;
    EXPECT_GE (dumpRequests, 1);
}

TEST_F (FirmwareUpdateTest, UnpluggedInTheMiddleTheUpdateCanRunAgain)
{
    auto hr = plugInLoader (DeviceModel::KS640);
    connectInLoader (hr);
    writePair ("Corvane_KS640_v1_30", 1, 30, 60 * 400);
    hr->setAcknowledgeDelayMs (2);

    CorvaneUpdateComponent page { PageContext::forProgram (model()) };
    ASSERT_TRUE (runUntil ([&]
                           { return page.isUpdateButtonShown(); },
                           ConnectMs));
    page.getUpdateButton().triggerClick();
    ASSERT_TRUE (runUntil ([&]
                           { return page.getProgress() > 0.1; },
                           UpdateMs));

    hr->unplug();
    ASSERT_TRUE (runUntil ([&]
                           { return ! page.isTransferRunning(); },
                           ConnectMs));
    EXPECT_EQ (page.getProgress(), 0.0);

    hr->setAcknowledgeDelayMs (0);
    hr->replug();
    ASSERT_TRUE (opens (hr, UpdateMs));
    ASSERT_TRUE (runUntil ([&]
                           { return page.isUpdateButtonShown() && page.isUpdateButtonEnabled(); },
                           ConnectMs));
    page.getUpdateButton().triggerClick();
    ASSERT_TRUE (runsVersion (hr, 1, 30));
}

// The device stops acknowledging in the middle of part A: the page says the update stopped, once,
// and it runs again once the device answers.
TEST_F (FirmwareUpdateTest, AChunkTheDeviceNeverAcknowledgesStopsTheUpdateWithAWord)
{
    auto hr = plugInLoader (DeviceModel::HR310);
    connectInLoader (hr);
    OpenBoxMessageService messages;
    CorvaneUpdateComponent page { PageContext::forProgram (model()) };
    startSlowHRUpdate (page, hr);
    ASSERT_TRUE (runUntil ([&]
                           { return page.getProgress() > 0.1; },
                           UpdateMs));

    hr->setDroppingAcknowledgements (true);
    expectStoppedWithOneMessage (messages, page, "The device did not answer during the firmware transfer, and the update stopped. Please run the update again.");

    hr->setDroppingAcknowledgements (false);
    hr->setAcknowledgeDelayMs (0);
    ASSERT_TRUE (runUntil ([&]
                           { return page.isUpdateButtonShown() && page.isUpdateButtonEnabled(); },
                           ConnectMs));
    page.getUpdateButton().triggerClick();
    ASSERT_TRUE (runsVersion (hr, 2, 12));
}

TEST_F (FirmwareUpdateTest, APartBGoneDuringPartAIsToldOnceAndTheBarHides)
{
    expectPartBToldOnce (false);
}

TEST_F (FirmwareUpdateTest, ARefusedPartBIsToldOnceAndTheBarHides)
{
    expectPartBToldOnce (true);
}

TEST_F (FirmwareUpdateTest, UnpluggedWhileTheMessageIsOpen)
{
    auto hr = plugInLoader (DeviceModel::KS640);
    connectInLoader (hr);
    OpenBoxMessageService messages;
    auto page = std::make_unique<CorvaneUpdateComponent> (PageContext::forProgram (model()));

    const auto partA = writePair ("Corvane_KS640_v1_30", 1, 30, 60 * 30);
    const auto partB = partA.withFileExtension (".fwb");

    // The device goes while the box is open, and the main component deletes the page.
    messages.mWhileOpen = [&]
    {
        hr->unplug();
        page = nullptr;
    };

    ASSERT_TRUE (runUntil ([&]
                           { return page->isUpdateButtonShown(); },
                           ConnectMs));
    // Emptied once chosen: an empty part B is never offered, but this one is refused when sent.
    ASSERT_TRUE (partB.deleteFile() && partB.create().wasOk());
    page->getUpdateButton().triggerClick();
    ASSERT_TRUE (runUntil ([&]
                           { return page == nullptr; },
                           UpdateMs));
    EXPECT_EQ (messages.getCalls().size(), 1u);
}
