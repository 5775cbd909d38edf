#pragma once

#include "data/FirmwareFiles.h"
#include "device/protocol/DeviceProtocol.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

/** The firmware update page: offers the newest firmware file of the download folder for the
    connected device and sends it, one transfer for a Pello or Orlo, two parts with a pause and
    a dump request between them for an HR-310 or KS-640. */
class CorvaneUpdateComponent : public juce::Component,
                               public juce::Timer,
                               public juce::Button::Listener
{
public:
    CorvaneUpdateComponent();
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
    bool isTransferRunning() const { return mTransferRunning; }
    std::optional<FirmwareChoice> getChosenFirmware() const { return mChoice; }

    /** Pause between the two parts of an HR-310 or KS-640 firmware. */
    static constexpr int PauseBetweenPartsMs = 1000;
    static constexpr int TickMs = 50;

private:
    /** Reads a chosen file whole and hands it to the writer; false when nothing was sent. */
    bool sendFile (const juce::File& file, TransferKind kind);
    void followHRTransfer();
    void followPelloTransfer();
    void completeUpdate();
    /** The link went down in the middle: forget the transfer so Update can run again. */
    void abandonTransfer();
    void refuse (const juce::String& reason);

    bool mTransferRunning = false;
    int mScannedModel = -1;
    juce::String mScannedSerial;
    double mProgress = 0.0;
    juce::ProgressBar mProgressBar { mProgress };
    std::optional<FirmwareChoice> mChoice;
    bool mPartBSent = false;
    int mIdleTicks = 0;
    juce::Label updateLabel { "updateLabel" };
    juce::ImageButton updateButton { "updateButton" };
    juce::Image mBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneUpdateComponent)
};
