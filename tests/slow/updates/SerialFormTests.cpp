#include "app/MainComponent.h"
#include "data/SerialLog.h"
#include "device/Clock.h"
#include "device/DeviceReaderThread.h"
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
        ASSERT_TRUE (log.write());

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
            EXPECT_FALSE (form->isWaitingForRestart());
        return confirmed;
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

    // Gone as Send is pressed: the serial never reaches it.
    mDevice->unplug();
    form.getSendButton().triggerClick();
    ASSERT_TRUE (runUntil ([&]
                           { return form.isWaitingForRestart(); },
                           ConnectMs));
    runUntil ([]
              { return false; },
              1000);
    EXPECT_EQ (mDevice->getInfo().mSerial, BlankSerial);
    mDevice->replug();

    // It comes back blank and is chosen again: the same serial may be sent, and is on record once.
    ASSERT_TRUE (runUntil ([&]
                           { return ! form.isWaitingForRestart(); },
                           ComeBackMs));
    ASSERT_TRUE (sendShown (form));
    EXPECT_EQ (form.getSerialText(), mNewSerial);
    EXPECT_EQ (loggedStatus (mNewSerial), SerialLog::Status::Sent);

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
