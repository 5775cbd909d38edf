#pragma once

#include "InstallerStart.h"
#include "controls/PageContext.h"
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

class DownloadUpdate;

/** The prompt through which an update check offers what it found: a new program version or
    firmware to download, a firmware file already on the computer, new factory presets or new
    impulses. Its owner sets a mode flag (none: the download mode), calls applyMode, sets the
    texts and makes it modal. Yes acts on the offer: it downloads and follows the download,
    installs the program, leads the device into its firmware loader, or records the factory
    presets answer. The prompt ends by leaving the modal state and hiding itself; its owner
    deletes it then. A running download belongs to the owner and goes on without it. */
class UpdateDialogComponent : public juce::Component,
                              public juce::Timer,
                              public juce::Button::Listener
{
public:
    /** What the prompt does outside itself, replaceable in tests. */
    struct Actions
    {
        std::function<InstallerStart::Result (const juce::File&)> mStartInstaller = InstallerStart::startOrReveal;
        std::function<void()> mQuitProgram;
    };

    UpdateDialogComponent (const PageContext& context, DownloadUpdate& download, Actions actions);
    ~UpdateDialogComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;

    /** Takes the pictures of the mode flag set. */
    void applyMode();
    void setMessage (const juce::String& text);
    void setDetails (const juce::String& text);

    bool mFirmwareOnDiskMode = false;
    bool mFactoryPresetsMode = false;
    bool mImpulsesMode = false;

    enum class State
    {
        Asking,
        Downloading,
        WaitingForRestart, // the HR-310 or KS-640 restart instruction is shown
        Closed
    };

    State getState() const { return mState; }
    juce::String getMessage() const { return mLblMessage.getText(); }
    juce::String getDetails() const { return mTxtDetails.getText(); }
    bool areDetailsShown() const { return mTxtDetails.isVisible(); }
    bool isProgressBarShown() const { return mProgressBar.isVisible(); }
    double getProgress() const { return mProgress; }
    bool isRestartPictureShown() const { return mFirmwarePicture != nullptr && mFirmwarePicture->isVisible(); }
    juce::Button& getYesButton() { return mButtonYes; }
    juce::Button& getNoButton() { return mButtonNo; }
    juce::ToggleButton& getToggle() { return mToggleDoNotInform; }

    static constexpr int Width = 411;
    static constexpr int Height = 312;
    static constexpr int TickMs = 50;

    /** How many lines text takes in the headline's width: above two it would cross the
        divider. */
    static int countHeadlineLines (const juce::String& text);
    /** How long the device must have been reporting in its loader before the transfer starts. */
    static constexpr int RestartSettleMs = 1000;

private:
    void startDownload();
    /** The download has reached its end: acts on item 0's kind. */
    void actOnDownload();
    void installApplication (const juce::File& installer);
    void offerFirmwareTransfer();
    /** The device's loader is asked for, and the firmware page will send the file. */
    void enterFirmwareLoader();
    void showRestartInstruction();
    bool isDeviceReadyForFirmware() const;
    /** Back to asking, with what went wrong as the headline (in the details box when it needs
        more than two lines): Yes tries again. */
    void reportFailure (const juce::String& text);
    void recordFactoryPresetsAnswer();
    /** Leaves the modal state with result and hides, so the owner deletes it. */
    void close (int result);
    void setButtonPictures (juce::ImageButton& button, const juce::String& pictureName);

    PageContext mContext;
    DownloadUpdate& mDownload;
    Actions mActions;
    State mState = State::Asking;

    double mProgress = 0.0;
    juce::ProgressBar mProgressBar { mProgress };
    juce::Label mLblMessage { "new label", "Update" };
    juce::ToggleButton mToggleDoNotInform { "Do not inform me anymore" };
    juce::ImageButton mButtonYes { "mButtonYes" };
    juce::ImageButton mButtonNo { "mButtonNo" };
    juce::TextEditor mTxtDetails { "new text editor" };
    std::unique_ptr<juce::ImageComponent> mFirmwarePicture;
    juce::Image mBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateDialogComponent)
};
