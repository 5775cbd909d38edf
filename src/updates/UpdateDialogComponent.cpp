/*
 * Runs the update prompt as a small state machine. Yes leads from Asking either straight to the
 * presets page or a firmware transfer, or into a download that a 50 ms timer polls; once that has
 * ended, the kind of the first item decides what follows. The same timer later serves the wait for
 * a device that the user restarts by hand. The prompt sends no firmware itself: it raises
 * mFirmwareUpdateRequested in the shared model. Failures lead back to Asking, so Yes can be tried
 * again. Message boxes opened on the way may outlive the prompt, so code after them checks a
 * SafePointer before touching members.
 */
#include "UpdateDialogComponent.h"
#include "DownloadUpdate.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/MessageService.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"

namespace
{
const juce::Colour EdgeColour { 0xff2a2c30 }; // below the plate, which is 5 pixels short
constexpr float TextHeight = 15.0f;

// Some areas overlap on purpose of state: the details box starts at y 60, inside the headline's 12
// to 184, and the restart picture (80 to 234) covers the progress bar (212 to 232), which is
// hidden while the picture shows.
const juce::Rectangle<int> HeadlineBounds { 8, 12, 384, 172 };
const juce::Rectangle<int> DetailsBounds { 8, 60, 384, 144 };
const juce::Rectangle<int> RestartPictureBounds { 8, 80, 384, 154 };
const juce::Rectangle<int> ProgressBounds { 8, 212, 384, 20 };
const juce::Rectangle<int> YesBounds { 55, 244, 95, 13 };
const juce::Rectangle<int> NoBounds { 280, 244, 56, 13 };
const juce::Rectangle<int> NoAloneBounds { 181, 244, 56, 13 };
const juce::Rectangle<int> ToggleBounds { 8, 266, 384, 24 };
// The divider under the headline leaves room for this many lines above it.
constexpr int HeadlineLines = 2;

const char* const RestartHeadline = "Firmware update : To proceed, please restart your Device while keeping the button \"PROGRAM\" pushed.";
const char* const FirmwareBoxTitle = "Firmware update";
const char* const FirmwareQuestion = "Firmware update : Do you want to proceed ?";
// The position of "OK" in the button list given to askQuestion; it must follow that list's order.
constexpr int OkAnswer = 0;

// Every model but the KS-640 gets the HR-310 picture, so callers check isHRFamily first.
juce::String restartPictureOf (DeviceModel model)
{
    return model == DeviceModel::KS640 ? "update_restart_ks640" : "update_restart_hr310";
}

/** The items a download left without their file: only a file fetched and checked in this run
    counts for the program's installer; firmware and impulses may also have been there. */
juce::StringArray missingItems (const DownloadUpdate& download)
{
    juce::StringArray missing;

    for (int i = 0; i < download.getItemCount(); ++i)
    {
        const auto item = download.getItem (i);
        const auto outcome = download.getOutcome (i);
        // For an installer, AlreadyPresent counts as missing: a file left by an earlier run is not
        // started. The same outcome is good enough for firmware and impulses.
        const bool present = item.mKind == UpdateKind::Application
                                 ? outcome == DownloadUpdate::Outcome::Fetched
                                 : (outcome == DownloadUpdate::Outcome::Fetched || outcome == DownloadUpdate::Outcome::AlreadyPresent);

        // A good outcome is not enough, as the file may have gone since. A target without a file
        // name is listed by the item's name, and a name shared by several items appears once.
        if (! present || ! item.mTargetFile.existsAsFile())
            missing.addIfNotAlreadyThere (capServerText (item.mTargetFile.getFileName().isNotEmpty() ? item.mTargetFile.getFileName() : item.mName));
    }

    return missing;
}
} // namespace

UpdateDialogComponent::UpdateDialogComponent (const PageContext& context, DownloadUpdate& download, Actions actions)
    : mContext (context),
      mDownload (download),
      mActions (std::move (actions)),
      mBackground (loadEmbeddedImage (getEmbeddedPicture ("update_dialog_background")))
{
    mLblMessage.setFont (juce::Font ("Futura", TextHeight, juce::Font::plain));
    mLblMessage.setJustificationType (juce::Justification::topLeft);
    mLblMessage.setMinimumHorizontalScale (1.0f); // long headlines wrap instead of being squeezed
    mLblMessage.setEditable (false, false, false);
    mLblMessage.setColour (juce::Label::textColourId, juce::Colours::white);
    mLblMessage.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (mLblMessage);

    mTxtDetails.setMultiLine (true);
    mTxtDetails.setReturnKeyStartsNewLine (false);
    mTxtDetails.setReadOnly (true);
    mTxtDetails.setScrollbarsShown (true);
    mTxtDetails.setCaretVisible (false);
    mTxtDetails.setPopupMenuEnabled (false);
    mTxtDetails.setFont (juce::Font ("Futura", TextHeight, juce::Font::plain));
    mTxtDetails.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    mTxtDetails.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    mTxtDetails.setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    addChildComponent (mTxtDetails);

    addChildComponent (mProgressBar);

    mButtonYes.setButtonText ("Yes");
    mButtonYes.addListener (this);
    addAndMakeVisible (mButtonYes);

    mButtonNo.setButtonText ("No");
    mButtonNo.addListener (this);
    addAndMakeVisible (mButtonNo);

    mToggleDoNotInform.setColour (juce::ToggleButton::textColourId, juce::Colours::white);
    // The toggle shows the opposite of mUpdateAlert. It is set silently and before the listener is
    // added, so opening the prompt does not write the setting back.
    mToggleDoNotInform.setToggleState (! mContext.getModel().mUpdateAlert, juce::dontSendNotification);
    mToggleDoNotInform.addListener (this);
    addAndMakeVisible (mToggleDoNotInform);

    // The mode flags are still false here, which gives the "download and install" picture; an
    // owner that sets a flag must call applyMode again.
    applyMode();

    // Comes last because it triggers resized, which places the children added above.
    setSize (Width, Height);
}

UpdateDialogComponent::~UpdateDialogComponent()
{
    stopTimer();
    mButtonYes.removeListener (this);
    mButtonNo.removeListener (this);
    mToggleDoNotInform.removeListener (this);
}

void UpdateDialogComponent::paint (juce::Graphics& g)
{
    g.fillAll (EdgeColour);
    // Drawn at half its pixel size, so the picture carries double resolution: one 822 pixels wide
    // would fill the dialog's 411.
    g.drawImage (mBackground, 0.0f, 0.0f, (float) mBackground.getWidth() / 2.0f, (float) mBackground.getHeight() / 2.0f, 0.0f, 0.0f, (float) mBackground.getWidth(), (float) mBackground.getHeight());
}

void UpdateDialogComponent::resized()
{
    mLblMessage.setBounds (HeadlineBounds);
    mTxtDetails.setBounds (DetailsBounds);
    mProgressBar.setBounds (ProgressBounds);
    mButtonYes.setBounds (YesBounds);
    mButtonNo.setBounds (mState == State::WaitingForRestart ? NoAloneBounds : NoBounds);
    mToggleDoNotInform.setBounds (ToggleBounds);
    if (mFirmwarePicture != nullptr)
        mFirmwarePicture->setBounds (RestartPictureBounds);
}

void UpdateDialogComponent::setButtonPictures (juce::ImageButton& button, const juce::String& pictureName)
{
    const auto normal = loadEmbeddedImage (getEmbeddedPicture (pictureName.toRawUTF8()));
    const auto pressed = loadEmbeddedImage (getEmbeddedPicture ((pictureName + "_lit").toRawUTF8()));
    // Normal and hover share one picture, and the "_lit" one shows while the button is held. The
    // empty colours add no tint.
    button.setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, pressed, 1.0f, {});
}

void UpdateDialogComponent::applyMode()
{
    // At most one flag may be set. The pictures test them in this order, but buttonClicked tests
    // the factory presets first, so two flags would show one offer and act on another.
    if (mFirmwareOnDiskMode)
        setButtonPictures (mButtonYes, "update_button_install");
    else if (mImpulsesMode)
        setButtonPictures (mButtonYes, "update_button_download");
    else if (mFactoryPresetsMode)
        setButtonPictures (mButtonYes, "alert_button_yes");
    else
        setButtonPictures (mButtonYes, "update_button_download_install");

    setButtonPictures (mButtonNo, mFactoryPresetsMode ? "alert_button_no" : "update_button_later");
    mToggleDoNotInform.setVisible (! mFactoryPresetsMode);
}

void UpdateDialogComponent::setMessage (const juce::String& text)
{
    mLblMessage.setText (text, juce::dontSendNotification);
}

void UpdateDialogComponent::setDetails (const juce::String& text)
{
    mTxtDetails.setVisible (true);
    mTxtDetails.setText (text, false);
}

void UpdateDialogComponent::buttonClicked (juce::Button* button)
{
    auto& model = mContext.getModel();

    if (button == &mToggleDoNotInform)
    {
        model.mUpdateAlert = ! mToggleDoNotInform.getToggleState();
    }
    else if (button == &mButtonNo)
    {
        // No is an answer too: it sets the same config flag as Yes. In the other modes nothing is
        // recorded.
        if (mFactoryPresetsMode)
            recordFactoryPresetsAnswer();
        // No works in every state, so it also leaves a running download or the wait for a restart.
        close (0);
    }
    else if (button == &mButtonYes && mState == State::Asking)
    {
        if (mFactoryPresetsMode)
        {
            model.mInstallFactoryPresets = true;
            mContext.getPageRequests().requestOnly (RequestedPage::Presets);
            recordFactoryPresetsAnswer();
            close (1);
        }
        else if (mFirmwareOnDiskMode)
        {
            offerFirmwareTransfer();
        }
        else
        {
            // Programs, impulses and firmware from the server all take this way; actOnDownload
            // tells them apart by item kind, not by mode flag.
            startDownload();
        }
    }
}

void UpdateDialogComponent::recordFactoryPresetsAnswer()
{
    auto& model = mContext.getModel();
    model.setConfigFlag (model.getSerial());
}

void UpdateDialogComponent::offerFirmwareTransfer()
{
    // Read once, so both family tests judge the same model even if the connection changes in
    // between.
    const auto deviceModel = mContext.getModel().mDeviceModel.load();

    if (isPelloFamily (deviceModel))
    {
        enterFirmwareLoader();
        close (1);
    }
    else if (isHRFamily (deviceModel))
    {
        showRestartInstruction();
    }
    else
    {
        reportFailure ("The device is no longer connected.\nConnect it again to update its firmware.");
    }
}

void UpdateDialogComponent::enterFirmwareLoader()
{
    if (auto* writer = mContext.getWriter())
        writer->queueCommand ({ static_cast<int> (DeviceCommand::EnterFirmwareUpdate) });

    // The restart path in timerCallback raises this flag without queuing the command, because
    // there the device is already in update mode.
    mContext.getModel().mFirmwareUpdateRequested = true;
}

void UpdateDialogComponent::startDownload()
{
    // On refusal the state stays Asking and no timer is started, so a later Yes simply tries
    // again.
    if (! mDownload.startDownload())
    {
        reportFailure ("A download is still running. Please try again once it has ended.");
        return;
    }

    // Set before the timer starts: a tick that finds neither Downloading nor WaitingForRestart
    // stops the timer.
    mState = State::Downloading;
    mProgress = 0.0;
    mButtonYes.setEnabled (false);
    mProgressBar.setVisible (true);
    startTimer (TickMs);
}

void UpdateDialogComponent::timerCallback()
{
    if (mState == State::WaitingForRestart)
    {
        if (isDeviceReadyForFirmware())
        {
            mContext.getModel().mFirmwareUpdateRequested = true;
            close (1);
        }
        return;
    }

    if (mState != State::Downloading)
    {
        stopTimer();
        return;
    }

    // The progress bar holds a reference to mProgress and redraws by itself, so storing the value
    // is enough.
    mProgress = mDownload.mProgress.load();
    // Both must hold before the outcomes are read: at 1.0 with isDownloading still true, the
    // prompt waits for another tick. It also means that a failed download has to bring mProgress
    // to 1.0, or the polling goes on.
    if (mProgress < 1.0 || mDownload.isDownloading())
        return;

    // Stopped first, because actOnDownload may open a box whose modal loop would let further ticks
    // in and act on the same download twice.
    stopTimer();
    actOnDownload();
}

void UpdateDialogComponent::actOnDownload()
{
    const auto missing = missingItems (mDownload);
    // One missing item fails the whole offer: with part A fetched and part B not, nothing is
    // installed and B is named. An empty list fails as well, which keeps getItem (0) below valid.
    if (mDownload.getItemCount() == 0 || ! missing.isEmpty())
    {
        reportFailure ("The download failed: " + missing.joinIntoString (", ") + " could not be fetched completely.\n"
                       + "Please check your connection and try again.");
        return;
    }

    // The items of one check are all of one kind: the first decides.
    const auto first = mDownload.getItem (0);

    if (first.mKind == UpdateKind::Application)
    {
        installApplication (first.mTargetFile);
    }
    else if (first.mKind == UpdateKind::Firmware)
    {
        const auto deviceModel = mContext.getModel().mDeviceModel.load();

        if (isHRFamily (deviceModel))
        {
            showRestartInstruction();
            return;
        }

        if (isPelloFamily (deviceModel))
        {
            // The question takes the input in its turn, which comes only once this prompt is no
            // longer modal; it closes after the answer. The box runs a modal loop: this prompt
            // may be deleted before it returns.
            exitModalState (0);
            juce::Component::SafePointer<UpdateDialogComponent> self (this);
            const auto answer = mContext.getMessages().askQuestion (FirmwareBoxTitle, FirmwareQuestion, { "OK", "Cancel" });
            if (self == nullptr)
                return;

            if (answer == OkAnswer)
                enterFirmwareLoader();
        }

        // Also reached after Cancel, or when no device of either family is connected; the loader
        // is then not asked for.
        close (1);
    }
    else
    {
        // The new impulses are in the factory impulse folder: the managers list them anew.
        mContext.getModel().markLocalListsDirty();
        close (1);
    }
}

void UpdateDialogComponent::installApplication (const juce::File& installer)
{
    // Calling an empty std::function would throw, so a missing action counts as a failed start.
    const auto result = mActions.mStartInstaller ? mActions.mStartInstaller (installer) : InstallerStart::Result::Failed;

    if (result == InstallerStart::Result::Started)
    {
        close (1);
        // mActions is still read after close, so the owner must delete the prompt later, not from
        // within close.
        if (mActions.mQuitProgram)
            mActions.mQuitProgram();
    }
    else if (result == InstallerStart::Result::Revealed)
    {
        juce::Component::SafePointer<UpdateDialogComponent> self (this);
        mContext.getMessages().showMessage ("Update",
                                            "The new Telvo installer was downloaded to:\n" + installer.getFullPathName()
                                                + "\n\nIt is not a program this system can run, so its folder was opened for you to install it from there.",
                                            juce::MessageBoxIconType::InfoIcon);
        if (self != nullptr)
            close (1);
    }
    else
    {
        reportFailure ("The installer " + installer.getFileName() + " could not be started.\nIt is in your download folder.");
    }
}

void UpdateDialogComponent::showRestartInstruction()
{
    const auto deviceModel = mContext.getModel().mDeviceModel.load();

    if (mFirmwarePicture == nullptr)
    {
        mFirmwarePicture = std::make_unique<juce::ImageComponent> ("mFirmwarePicture");
        mFirmwarePicture->setImage (loadEmbeddedImage (getEmbeddedPicture (restartPictureOf (deviceModel).toRawUTF8())),
                                    juce::RectanglePlacement::centred);
        addAndMakeVisible (*mFirmwarePicture);
        // The picture overlaps the headline's area, so it goes behind the other children to leave
        // the text readable.
        mFirmwarePicture->toBack();
    }

    mState = State::WaitingForRestart;
    setMessage (RestartHeadline);
    mTxtDetails.setVisible (false);
    mButtonYes.setVisible (false);
    mToggleDoNotInform.setVisible (false);
    mProgressBar.setVisible (false);
    // The size has not changed, so JUCE would not call this. It needs the state set above to move
    // No to its place without Yes.
    resized();
    startTimer (TickMs);
}

bool UpdateDialogComponent::isDeviceReadyForFirmware() const
{
    auto& model = mContext.getModel();
    if (model.getSerial().isEmpty() || ! model.mDataReceived || model.mDeviceMode != DeviceMode::Update)
        return false;

    auto* reader = mContext.getReader();
    const auto firstReport = reader != nullptr ? reader->mFirstReportTime.load() : 0;
    // A first report time of 0 means that none has come yet. With a first report at 5000 ms, the
    // device counts as ready from 6000 ms on.
    return firstReport != 0 && Clock::nowMs() - firstReport >= RestartSettleMs;
}

int UpdateDialogComponent::countHeadlineLines (const juce::String& text)
{
    // Font and width must match those of mLblMessage, or the count no longer tells what the
    // headline will show.
    const juce::Font font ("Futura", TextHeight, juce::Font::plain);
    juce::AttributedString layoutText;
    layoutText.append (text, font);
    juce::TextLayout layout;
    layout.createLayout (layoutText, (float) HeadlineBounds.getWidth());
    return layout.getNumLines();
}

void UpdateDialogComponent::reportFailure (const juce::String& text)
{
    mState = State::Asking;

    // Below the divider, a longer text goes to the details box; the headline keeps what fits.
    if (countHeadlineLines (text) <= HeadlineLines)
    {
        setMessage (text);
    }
    else
    {
        // The headline gets the first line if that fits in two, else it is emptied; the details
        // box holds the whole text either way.
        const auto first = text.upToFirstOccurrenceOf ("\n", false, false);
        setMessage (countHeadlineLines (first) <= HeadlineLines ? first : juce::String());
        setDetails (text);
    }

    mProgressBar.setVisible (false);
    // startDownload disabled Yes; without this a failed download could not be tried again.
    mButtonYes.setEnabled (true);
}

void UpdateDialogComponent::close (int result)
{
    stopTimer();
    // Closed makes Yes do nothing from here on. The result is 0 for No and 1 once the offer was
    // acted on.
    mState = State::Closed;
    exitModalState (result);
    // Hiding matters by itself: before the firmware question the modal state was already left, so
    // there this is what marks the end.
    setVisible (false);
}
