#pragma once

#include "controls/PageContext.h"
#include "data/FirmwareFiles.h"
#include "device/WriterReceipt.h"
#include "device/protocol/DeviceProtocol.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

/** The firmware update page: offers the newest firmware file of the download folder for the
    connected device and sends it, one transfer for a Pello or Orlo, two parts with a pause and
    a dump request between them for an HR-310 or KS-640. Its 50 ms timer follows the transfer
    through timed steps; nothing waits on the message thread. */
class CorvaneUpdateComponent : public juce::Component,
                               public juce::Timer,
                               public juce::Button::Listener
{
public:
    explicit CorvaneUpdateComponent (const PageContext& context);
    ~CorvaneUpdateComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;

    /** Chooses the firmware to offer and writes the label. */
    void scanFirmwareFiles();

    juce::String getLabelText() const { return updateLabel.getText(); }
    juce::Button& getUpdateButton() { return updateButton; }
    bool isUpdateButtonShown() const { return updateButton.isVisible(); }
    bool isUpdateButtonEnabled() const { return updateButton.isEnabled(); }
    bool isProgressBarShown() const { return mProgressBar.isVisible(); }
    double getProgress() const { return mProgress; }
    bool isTransferRunning() const { return mStep != Step::Idle; }
    std::optional<FirmwareChoice> getChosenFirmware() const { return mChoice; }

    /** Pause between the two parts of an HR-310 or KS-640 firmware. */
    static constexpr int PauseBetweenPartsMs = 1000;
    /** How long a Pello or Orlo that has the whole firmware may go without reporting how far
        it got storing it. */
    static constexpr int DeviceSilenceLimitMs = 20000;
    static constexpr int TickMs = 50;

private:
    enum class Step
    {
        Idle, // offering the firmware, or searching for one
        SendingPello,
        SendingPartA,
        PausingBeforePartB,
        SendingPartB
    };

    /** Reads a chosen file whole and hands it to the writer: the reason it was not sent, or
        empty when it was. */
    juce::String sendFile (const juce::File& file, TransferKind kind);
    /** The next step of an update: the failure to report, or empty. */
    juce::String followHRTransfer();
    juce::String followPelloTransfer();
    /** A part the writer has not sent whole yet: the failure to report when it gave the part
        up; back to offering the firmware when its link went down. */
    juce::String followPart();
    juce::String sendPartB();
    void completeUpdate();
    /** Back to offering the firmware: the transfer forgotten, the bar hidden, so Update can
        run again. */
    void abandonTransfer();
    /** Ends the transfer, then tells the user once: the timer is stopped while the message is
        open, and nothing is touched after it when the page was deleted meanwhile. */
    void fail (juce::String reason);

    PageContext mContext;
    Step mStep = Step::Idle;
    juce::int64 mPauseStartMs = 0;
    WriterReceipt mPartReceipt; // the part being sent
    juce::int64 mDeviceSignMs = 0; // the last change of the device's own progress, 0 before
    int mScannedModel = -1;
    juce::String mScannedSerial;
    double mProgress = 0.0;
    juce::ProgressBar mProgressBar { mProgress };
    std::optional<FirmwareChoice> mChoice;
    juce::File mPartB;
    juce::Label updateLabel { "updateLabel" };
    juce::ImageButton updateButton { "updateButton" };
    juce::Image mBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneUpdateComponent)
};
