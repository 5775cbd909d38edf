#include "CorvaneUpdateComponent.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/MessageService.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"

namespace
{
const juce::Colour PageColour { 0xffc4c5ca };
constexpr int PageWidth = 492;
constexpr int PageHeight = 350;
const char* const MessageTitle = "Firmware update";

juce::String versionText (int major, int minor)
{
    return FirmwareVersion { major, minor }.toString();
}

/** Why the writer gave a part up, in the page's words; empty while it was not. */
juce::String describeFailure (TransferOutcome failure)
{
    const juce::String stopped = ", and the update stopped. Please run the update again.";
    if (failure == TransferOutcome::Abandoned)
        return "The device abandoned the firmware transfer" + stopped;
    if (failure == TransferOutcome::Unanswered)
        return "The device did not answer during the firmware transfer" + stopped;
    return {};
}
} // namespace

CorvaneUpdateComponent::CorvaneUpdateComponent (const PageContext& context)
    : mContext (context)
{
    updateLabel.setEditable (false);
    updateLabel.setFont (juce::Font ("Futura", 16.0f, juce::Font::plain));
    updateLabel.setJustificationType (juce::Justification::topLeft);
    updateLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    updateLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (updateLabel);

    updateButton.setButtonText ("Update");
    const auto normal = loadEmbeddedImage (getEmbeddedPicture ("firmware_update_button"));
    const auto pressed = loadEmbeddedImage (getEmbeddedPicture ("firmware_update_button_pressed"));
    updateButton.setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, pressed, 1.0f, {});
    updateButton.addListener (this);
    addChildComponent (updateButton);

    addChildComponent (mProgressBar);
    mBackground = loadEmbeddedImage (getEmbeddedPicture ("main_background"));

    if (auto* w = mContext.getWriter())
        w->setProgress (0.0f);
    if (auto* r = mContext.getReader())
        r->setProgress (0.0f);

    mScannedModel = -1;
    mProgressBar.setVisible (false);

    startTimer (TickMs);
    scanFirmwareFiles();

    setSize (PageWidth, PageHeight);

    // A request made before the page existed starts the transfer as a click would.
    if (mContext.getModel().mFirmwareUpdateRequested.exchange (false))
        updateButton.triggerClick();
}

CorvaneUpdateComponent::~CorvaneUpdateComponent()
{
    updateButton.removeListener (this);
}

void CorvaneUpdateComponent::paint (juce::Graphics& g)
{
    g.fillAll (PageColour);
    g.drawImageAt (mBackground, 0, 0);
}

void CorvaneUpdateComponent::resized()
{
    // Inside the display window of the background picture.
    updateLabel.setBounds (66, 136, 246, 118);
    updateButton.setBounds (updateLabel.getRight() + 20, updateLabel.getY() + 4, 95, 13);
    mProgressBar.setBounds ((getWidth() - 332) / 2, getHeight() - 70, 332, 25);
}

void CorvaneUpdateComponent::scanFirmwareFiles()
{
    auto& central = mContext.getModel();
    const auto model = central.mDeviceModel.load();
    const auto serial = central.getSerial();
    const auto version = central.mDeviceVersion.load();
    const int major = version.getFirmwareMajor();
    const int minor = version.getFirmwareMinor();
    const bool versionUnknown = major == 255 && minor == 255;

    mScannedModel = static_cast<int> (model);
    mScannedSerial = serial;
    mChoice.reset();

    if (isPelloFamily (model))
    {
        if (versionUnknown)
            return;

        updateLabel.setText ("Corvane Serial : " + serial + "\nCurrent firmware : " + versionText (major, minor)
                                 + "\nNo new firmware found",
                             juce::dontSendNotification);
    }
    else if (isHRFamily (model))
    {
        updateLabel.setText ("Corvane: " + serial + "\nNo new firmware found", juce::dontSendNotification);
    }

    mChoice = FirmwareFiles::choose (central.mDownloadFolder, model);
    if (! mChoice)
        return;

    const auto offered = mChoice->mVersion.toString();
    if (isHRFamily (model) && versionUnknown)
        updateLabel.setText ("Corvane Serial : " + serial + "\nNew firmware: " + offered, juce::dontSendNotification);
    else
        updateLabel.setText ("Corvane Serial : " + serial + "\nCurrent firmware : " + versionText (major, minor)
                                 + "\nNew firmware : " + offered,
                             juce::dontSendNotification);

    updateButton.setEnabled (true);
}

void CorvaneUpdateComponent::buttonClicked (juce::Button* button)
{
    if (button != &updateButton)
        return;

    const auto choice = mChoice;
    mChoice.reset();

    // Nothing to send: back to searching, so a later click can start again.
    if (! choice || ! choice->mFile.existsAsFile())
        return;

    const bool pello = isPelloFamily (mContext.getModel().mDeviceModel.load());
    mPartB = choice->mFileB;

    if (const auto failure = sendFile (choice->mFile, pello ? TransferKind::PelloFirmware : TransferKind::FirmwarePartA);
        failure.isNotEmpty())
    {
        fail (failure);
        return;
    }

    mStep = pello ? Step::SendingPello : Step::SendingPartA;
    startTimer (TickMs);
}

juce::String CorvaneUpdateComponent::sendFile (const juce::File& file, TransferKind kind)
{
    const juce::String busy = "The device is busy: the firmware was not sent. Please try again.";
    auto* w = mContext.getWriter();
    if (w == nullptr)
        return busy;

    auto [data, failure] = FirmwareFiles::readForSending (file, mContext.getModel().mDeviceModel.load());
    if (data == nullptr)
        return failure;

    updateButton.setEnabled (false);
    w->setProgress (0.0f); // a part is complete only at 1.0 of its own
    const int size = (int) data->getSize();
    const auto queued = w->getQueuePosition();
    if (! w->startTransfer (kind, size, 0, file.getFileNameWithoutExtension(), 0, std::move (data)))
    {
        updateButton.setEnabled (true);
        return busy;
    }

    mPartReceipt = w->makeReceipt (queued);
    mDeviceSignMs = 0;
    return {};
}

void CorvaneUpdateComponent::timerCallback()
{
    auto& central = mContext.getModel();
    auto* w = mContext.getWriter();
    auto* r = mContext.getReader();
    if (w == nullptr || r == nullptr)
        return;

    if (! w->mDeviceOpen || ! r->mDeviceOpen)
    {
        updateButton.setVisible (false);
        if (isTransferRunning())
            abandonTransfer();
        return;
    }

    if (mStep == Step::Idle)
    {
        if (! mChoice)
        {
            scanFirmwareFiles();
            return;
        }

        updateButton.setVisible (true);
        if (static_cast<int> (central.mDeviceModel.load()) != mScannedModel || central.getSerial() != mScannedSerial)
            scanFirmwareFiles();
        return;
    }

    mProgressBar.setVisible (true);
    updateButton.setVisible (false);
    central.mLastReportTime = Clock::nowMs();

    if (const auto failure = mStep == Step::SendingPello ? followPelloTransfer() : followHRTransfer(); failure.isNotEmpty())
        fail (failure);
}

juce::String CorvaneUpdateComponent::followPart()
{
    if (const auto failure = describeFailure (mPartReceipt.getFailure()); failure.isNotEmpty())
        return failure;

    // A link that went down has forgotten the transfer: back to offering it, as when it went.
    if (! mPartReceipt.mayHaveGoneOut())
        abandonTransfer();
    return {};
}

juce::String CorvaneUpdateComponent::followHRTransfer()
{
    auto* w = mContext.getWriter();
    if (w == nullptr)
        return {};

    if (mStep == Step::PausingBeforePartB)
        return Clock::nowMs() - mPauseStartMs < PauseBetweenPartsMs ? juce::String() : sendPartB();

    const bool partB = mStep == Step::SendingPartB;
    mProgress = w->mProgress.load() / 2.0 + (partB ? 0.5 : 0.0);

    // A part counts as sent only once the device has acknowledged every chunk of it; a busy
    // machine may hold the writer or the reader for any number of ticks meanwhile, but a device
    // that stops answering makes the writer give the part up.
    if (! mPartReceipt.isSent())
        return followPart();

    if (partB)
    {
        completeUpdate();
        return {};
    }

    // Part A is in: the device gets a moment before the dump request and part B.
    mStep = Step::PausingBeforePartB;
    mPauseStartMs = Clock::nowMs();
    mProgress = 0.5;
    return {};
}

juce::String CorvaneUpdateComponent::sendPartB()
{
    if (auto* w = mContext.getWriter())
    {
        w->queueCommand ({ static_cast<int> (DeviceCommand::RequestDump) });
        w->setProgress (0.0f);
    }

    mProgress = 0.5;

    // Part B is never dropped without a word: the user is told and can start again.
    if (! mPartB.existsAsFile() || sendFile (mPartB, TransferKind::FirmwarePartB).isNotEmpty())
        return "The second part of the firmware could not be sent. Please run the update again.";

    mStep = Step::SendingPartB;
    return {};
}

juce::String CorvaneUpdateComponent::followPelloTransfer()
{
    auto* r = mContext.getReader();
    if (r == nullptr)
        return {};

    const auto now = Clock::nowMs();
    const double deviceProgress = r->mProgress.load();
    if (deviceProgress != mProgress)
    {
        mProgress = deviceProgress;
        mDeviceSignMs = now;
    }

    if (mProgress == 1.0)
    {
        stopTimer();
        r->setProgress (0.0f);
        mProgress = 0.0;
        scanFirmwareFiles();
        return {};
    }

    if (! mPartReceipt.isSent())
        return followPart();

    // Sent whole: the device now stores it and reports how far it got. Silence past the limit
    // is a device that will not finish.
    if (mDeviceSignMs == 0)
        mDeviceSignMs = now;
    if (now - mDeviceSignMs > DeviceSilenceLimitMs)
        return "The device did not answer after the firmware was sent. The update stopped. Please restart your Corvane and run the update again.";
    return {};
}

void CorvaneUpdateComponent::completeUpdate()
{
    stopTimer();
    if (auto* w = mContext.getWriter())
        w->setProgress (0.0f);
    mProgress = 0.0;
    scanFirmwareFiles();
}

void CorvaneUpdateComponent::abandonTransfer()
{
    mStep = Step::Idle;
    mProgress = 0.0;
    mProgressBar.setVisible (false);
    mChoice.reset();
    mPartB = juce::File();
    updateButton.setEnabled (true);
    if (auto* w = mContext.getWriter())
        w->setProgress (0.0f);
    if (auto* r = mContext.getReader())
        r->setProgress (0.0f);
}

void CorvaneUpdateComponent::fail (juce::String reason)
{
    abandonTransfer();

    // The message's modal loop keeps the program running: no tick may open another box, and
    // the main component may delete this page before the box returns.
    stopTimer();
    juce::Component::SafePointer<CorvaneUpdateComponent> page (this);
    mContext.getMessages().showMessage (MessageTitle, reason);

    if (page != nullptr)
        page->startTimer (TickMs);
}
