#include "app/DeviceSelection.h"
#include "app/MainComponent.h"
#include "data/SerialLog.h"
#include "device/Clock.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "support/DiskSyncs.h"
#include "support/FileWrites.h"
#include "support/LiveConnectionFixture.h"
#include "support/RecordingMessageService.h"
#include "updates/UpdateSerialComponent.h"

namespace
{
constexpr int ConnectMs = 6000;
constexpr int ComeBackMs = 15000;

/** A blank Pello, written on 15 March 2011, whose log already holds index 1 of that day. */
class SerialFormEndToEnd : public LiveConnectionFixture
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        // Set before any device thread runs.
        Clock::setSourcesForTests ({}, []
                                   { return juce::Time (2011, 2, 15, 10, 0); });
        mFolder.getFolder().getChildFile ("Telvo.cfg").replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Telvo Version=\"2\"><Advanced/></Telvo>\n");

        auto log = SerialLog::read (logFile());
        ASSERT_TRUE (log.record ("030F3301", SerialLog::Status::Confirmed, 1));
        ASSERT_TRUE (writeLog (log));

        mDevice = plug (DeviceModel::Pello);
        mDevice->withState ([] (SimulatedDeviceState& state)
                            { state.mSerial = "FFFFFFFF"; });
    }

    void TearDown() override
    {
        LiveConnectionFixture::TearDown();
        Clock::resetForTests();
    }

    juce::File logFile() const
    {
        return SerialLog::getFile (SerialLog::getFolder (mFolder.getFolder()), DeviceModel::Pello, 15, 3, 2011);
    }

    std::optional<SerialLog::Status> loggedStatus (const juce::String& serial) const
    {
        return SerialLog::read (logFile()).getStatus (serial);
    }

    bool sendShown (UpdateSerialComponent& form)
    {
        return runUntil ([&]
                         { return form.isSendShown() && form.isSendEnabled(); },
                         ComeBackMs);
    }

    /** Waits for the confirmation, checking on every pass that it is never logged before the
        device is open again under its new serial. A form owned by the main component may be
        closed as soon as it is confirmed. */
    bool confirms (juce::Component::SafePointer<UpdateSerialComponent> form, const juce::String& serial)
    {
        bool early = false;
        const bool confirmed = runUntil ([&]
                                         {
            if (loggedStatus (serial) == SerialLog::Status::Confirmed)
            {
                auto* reader = DeviceReaderThread::getInstance (false);
                early = early || reader == nullptr || reader->getSerial() != serial;
                return true;
            }
            return false; },
                                         ComeBackMs);
        EXPECT_FALSE (early);
        if (form != nullptr)
        {
            EXPECT_FALSE (form->isWaitingForRestart());
        }
        return confirmed;
    }

    /** Chooses the blank device of this model, as the Device menu does, and waits for its
        link. */
    bool switchToBlank (DeviceModel deviceModel)
    {
        for (const auto& entry : model().getDevices())
            if (entry.mModel == deviceModel)
                selectDevice (model(), entry);

        return runUntil ([this, deviceModel]
                         {
            auto* reader = DeviceReaderThread::getInstance (false);
            auto* writer = DeviceWriterThread::getInstance (false);
            return model().mDeviceModel == deviceModel && reader != nullptr && writer != nullptr && reader->mDeviceOpen
                   && writer->mDeviceOpen && reader->mFirstReportTime != 0 && reader->getSerial() == BlankSerial; },
                         ConnectMs);
    }

    /** The form over the blank Pello, ready to send, and the serial it offers. */
    std::unique_ptr<UpdateSerialComponent> openForm()
    {
        model();
        EXPECT_TRUE (switchToBlank (DeviceModel::Pello));
        auto form = std::make_unique<UpdateSerialComponent> (PageContext::forProgram (model()));
        EXPECT_TRUE (sendShown (*form));
        EXPECT_EQ (form->getSerialText(), mNewSerial);
        mDevice->clearHostLog();
        return form;
    }

    const juce::String mNewSerial = "030F3302";
    std::shared_ptr<SimulatedDevice> mDevice;
    RecordingMessageService mMessages;
};

/** The serial command went out with the characters last first. */
bool hasSerialCommand (const std::vector<HidReport>& log, const juce::String& serial)
{
    for (const auto& report : log)
    {
        bool same = report[2] == (juce::uint8) DeviceCommand::WriteSerial;
        for (int i = 0; i < 8 && same; ++i)
            same = report[(size_t) (3 + i)] == (juce::uint8) serial[7 - i];
        if (same)
            return true;
    }
    return false;
}
} // namespace

TEST_F (SerialFormEndToEnd, TheFormWritesTheSerialAndClosesOnceTheDeviceIsBackUnderIt)
{
    model();
    ASSERT_TRUE (connects (mDevice, ConnectMs));

    MainComponent main ([] {});
    ASSERT_TRUE (runUntil ([&]
                           { return main.getStatusText() == "No serial..."; },
                           ConnectMs));

    // Update > Update Serial opens the form over the status.
    auto& menus = main.getMenus();
    menus.menuItemSelected (12, menus.getMenuBarNames().indexOf ("Update"));
    juce::Component::SafePointer<UpdateSerialComponent> form;
    ASSERT_TRUE (runUntil ([&]
                           {
        for (auto* child : main.getChildren())
            if (auto* f = dynamic_cast<UpdateSerialComponent*> (child))
                form = f;
        return form != nullptr; },
                           ConnectMs));
    EXPECT_EQ (main.getWidth(), 500);

    ASSERT_TRUE (sendShown (*form));
    EXPECT_EQ (form->getSerialText(), mNewSerial);
    mDevice->clearHostLog();
    form->getSendButton().triggerClick();

    // On record before the device has it.
    ASSERT_TRUE (runUntil ([&]
                           { return form != nullptr && form->isWaitingForRestart(); },
                           ConnectMs));
    EXPECT_EQ (loggedStatus (mNewSerial), SerialLog::Status::Sent);

    ASSERT_TRUE (confirms (form, mNewSerial));
    EXPECT_EQ (mDevice->getInfo().mSerial, mNewSerial);
    EXPECT_TRUE (hasSerialCommand (mDevice->getHostLog(), mNewSerial));
    EXPECT_TRUE (isConnectedTo (mDevice));

    // The main component closes the form on its next ticks.
    ASSERT_TRUE (runUntil ([&]
                           { return form == nullptr; },
                           ConnectMs));
    EXPECT_EQ (SerialLog::read (logFile()).getEntryCount(), 2);
}

TEST_F (SerialFormEndToEnd, UnpluggedBeforeItTookTheSerialTheFormSendsItAgain)
{
    model();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    UpdateSerialComponent form { PageContext::forProgram (model()) };
    ASSERT_TRUE (sendShown (form));

    // Gone as Send is pressed: the serial never reaches it. Whether the link was seen to close
    // before the log's entry was on the disk or only once the serial was queued to its writer,
    // the form says so and takes the entry back.
    const auto notSent = juce::String::fromUTF8 (u8"Appareil déconnecté : numéro non envoyé");
    mDevice->unplug();
    form.getSendButton().triggerClick();
    ASSERT_TRUE (runUntil ([&]
                           { return ! form.isWaitingForRestart() && form.getInfoText() == notSent && ! form.isLogWritePending(); },
                           ConnectMs));
    EXPECT_EQ (mDevice->getInfo().mSerial, BlankSerial);
    EXPECT_EQ (loggedStatus (mNewSerial), std::nullopt);
    mDevice->replug();

    // It comes back blank and is chosen again: the same serial is sent, and is on record once.
    ASSERT_TRUE (connects (mDevice, ComeBackMs));
    ASSERT_TRUE (sendShown (form));
    EXPECT_EQ (form.getSerialText(), mNewSerial);

    form.getSendButton().triggerClick();
    ASSERT_TRUE (confirms (&form, mNewSerial));
    EXPECT_EQ (mDevice->getInfo().mSerial, mNewSerial);
    EXPECT_EQ (SerialLog::read (logFile()).getEntryCount(), 2);
    EXPECT_TRUE (mMessages.getCalls().empty());
}

TEST_F (SerialFormEndToEnd, UnpluggedWhileItRestartsItIsConfirmedWhenItComesBack)
{
    model();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    UpdateSerialComponent form { PageContext::forProgram (model()) };
    ASSERT_TRUE (sendShown (form));

    form.getSendButton().triggerClick();
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getState().mSerial == mNewSerial; },
                           ConnectMs));
    mDevice->unplug();

    // Away for longer than the supervisor's search: the form keeps waiting for it.
    runUntil ([]
              { return false; },
              5000);
    EXPECT_TRUE (form.isWaitingForRestart());
    EXPECT_EQ (loggedStatus (mNewSerial), SerialLog::Status::Sent);

    mDevice->replug();
    ASSERT_TRUE (confirms (&form, mNewSerial));
    EXPECT_EQ (form.getInfoText(), juce::String::fromUTF8 (u8"Numéro écrit"));
}

TEST_F (SerialFormEndToEnd, ASwitchToAnotherBlankDeviceWhileTheDiskHoldsTheLogSendsNothing)
{
    auto ks640 = plug (DeviceModel::KS640);
    ks640->withState ([] (SimulatedDeviceState& state)
                      { state.mSerial = BlankSerial; });
    auto form = openForm();

    {
        DiskSyncs syncs;
        form->getSendButton().triggerClick();
        ASSERT_TRUE (runUntil ([&syncs]
                               { return syncs.isHolding(); },
                               ConnectMs));
        ks640->clearHostLog();
        ASSERT_TRUE (switchToBlank (DeviceModel::KS640));
    }

    // The log's entry is on the disk now, but the serial was made for the Pello: it goes to
    // neither device, the form says so, and the entry is taken back.
    ASSERT_TRUE (runUntil ([&form]
                           { return ! form->isLogWritePending(); },
                           ConnectMs));
    EXPECT_EQ (form->getInfoText(), juce::String::fromUTF8 (u8"Appareil changé : numéro non envoyé"));
    EXPECT_FALSE (hasSerialCommand (ks640->getHostLog(), mNewSerial));
    EXPECT_FALSE (hasSerialCommand (mDevice->getHostLog(), mNewSerial));
    EXPECT_EQ (ks640->getState().mSerial, BlankSerial);
    EXPECT_EQ (mDevice->getState().mSerial, BlankSerial);
    EXPECT_FALSE (loggedStatus (mNewSerial).has_value());
    EXPECT_FALSE (form->isWaitingForRestart());
}

TEST_F (SerialFormEndToEnd, ALogWriteTheDiskNeverAnswersEndsWithinItsLimitAndOneItRefusesKeepsNoEntry)
{
    auto form = openForm();

    // The disk holds the log past the form's limit: nothing is sent, and the form says so.
    {
        DiskSyncs syncs;
        const auto pressed = juce::Time::getMillisecondCounter();
        form->getSendButton().triggerClick();
        ASSERT_TRUE (runUntil ([&form]
                               { return form->getInfoText() == juce::String::fromUTF8 (u8"Disque trop lent : numéro non envoyé"); },
                               UpdateSerialComponent::LogWriteLimitMs + ComeBackMs));
        EXPECT_GE (juce::Time::getMillisecondCounter() - pressed, (juce::uint32) UpdateSerialComponent::LogWriteLimitMs);
        EXPECT_FALSE (hasSerialCommand (mDevice->getHostLog(), mNewSerial));
    }
    ASSERT_TRUE (runUntil ([&form]
                           { return ! form->isLogWritePending(); },
                           ConnectMs));
    EXPECT_FALSE (loggedStatus (mNewSerial).has_value());

    // The disk refuses to confirm the log: the same.
    {
        DiskSyncs syncs;
        syncs.open();
        syncs.fail (logFile());
        ASSERT_TRUE (sendShown (*form));
        form->getSendButton().triggerClick();
        ASSERT_TRUE (runUntil ([&form]
                               { return form->getInfoText() == juce::String::fromUTF8 (u8"Journal non confirmé : numéro non envoyé")
                                        && ! form->isLogWritePending() && form->isSendEnabled(); },
                               ConnectMs));
    }
    EXPECT_FALSE (hasSerialCommand (mDevice->getHostLog(), mNewSerial));
    EXPECT_FALSE (loggedStatus (mNewSerial).has_value());
    EXPECT_EQ (mDevice->getState().mSerial, BlankSerial);
}
