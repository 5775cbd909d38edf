#include "CorvaneUpdateComponent.h"
#include "controls/MessageService.h"
#include "data/EmbeddedImage.h"
#include "device/Clock.h"
#include "device/MainTraitement.h"
#include "device/USBThread.h"
#include "device/USBThreadR.h"

namespace
{
const juce::Colour PageColour { 0xffc4c5ca };
constexpr int PageWidth = 492;
constexpr int PageHeight = 350;

juce::String versionText (int major, int minor)
{
    return FirmwareVersion { major, minor }.toString();
}

USBThread* writer() { return Win32USBThread::getInstance (false); }

// No transfer report waits to go out or for its acknowledgement.
bool isWriterIdle (const USBThread& w)
{
    return ! w.mTransferStart && ! w.mAwaitingAck && ! w.mAckReceived;
}
USBThreadR* reader() { return Win32USBThreadR::getInstance (false); }
} // namespace

CorvaneUpdateComponent::CorvaneUpdateComponent()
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

    if (auto* w = writer())
        w->setProgress (0.0f);
    if (auto* r = reader())
        r->setProgress (0.0f);

    mScannedModel = -1;
    mProgressBar.setVisible (false);

    startTimer (TickMs);
    scanFirmwareFiles();

    setSize (PageWidth, PageHeight);

    // A request made before the page existed starts the transfer as a click would.
    if (auto* central = MainTraitement::getInstance(); central != nullptr && central->mFirmwareUpdateRequested.exchange (false))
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
    auto* central = MainTraitement::getInstance();
    if (central == nullptr)
        return;

    const auto model = central->mDeviceModel.load();
    const auto serial = central->getSerial();
    const auto version = central->mDeviceVersion.load();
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

    mChoice = FirmwareFiles::choose (central->mDownloadFolder, model);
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

    mTransferRunning = true;

    auto* central = MainTraitement::getInstance();
    const auto model = central != nullptr ? central->mDeviceModel.load() : DeviceModel::None;
    const auto choice = mChoice;
    mChoice.reset();

    if (! choice || ! choice->mFile.existsAsFile())
    {
        // Nothing to send: back to searching, so a later click can start again.
        mTransferRunning = false;
        return;
    }

    const auto kind = isPelloFamily (model) ? TransferKind::PelloFirmware : TransferKind::FirmwarePartA;
    if (sendFile (choice->mFile, kind))
        startTimer (TickMs);
    else
        mTransferRunning = false;
}

bool CorvaneUpdateComponent::sendFile (const juce::File& file, TransferKind kind)
{
    auto* central = MainTraitement::getInstance();
    auto* w = writer();
    if (central == nullptr || w == nullptr)
        return false;

    auto data = std::make_shared<juce::MemoryBlock>();
    if (! file.loadFileAsData (*data) || (juce::int64) data->getSize() != file.getSize())
    {
        refuse ("The firmware file " + file.getFileName() + " cannot be read.");
        return false;
    }

    if (const auto reason = FirmwareFiles::checkBeforeSending (file, central->mDeviceModel.load(), *data); reason.isNotEmpty())
    {
        refuse (reason);
        return false;
    }

    updateButton.setEnabled (false);
    const int size = (int) data->getSize();
    if (! w->startTransfer (kind, size, 0, file.getFileNameWithoutExtension(), 0, std::move (data)))
    {
        refuse ("The device is busy: the firmware was not sent. Please try again.");
        updateButton.setEnabled (true);
        return false;
    }

    return true;
}

void CorvaneUpdateComponent::timerCallback()
{
    auto* central = MainTraitement::getInstance();
    auto* w = writer();
    auto* r = reader();
    if (central == nullptr || w == nullptr || r == nullptr)
        return;

    if (! w->mDeviceOpen || ! r->mDeviceOpen)
    {
        updateButton.setVisible (false);
        if (mTransferRunning)
            abandonTransfer();
        return;
    }

    if (! mChoice && ! mTransferRunning)
    {
        scanFirmwareFiles();
        return;
    }

    if (! mTransferRunning)
    {
        updateButton.setVisible (true);
        if (static_cast<int> (central->mDeviceModel.load()) != mScannedModel || central->getSerial() != mScannedSerial)
            scanFirmwareFiles();
        return;
    }

    mProgressBar.setVisible (true);
    updateButton.setVisible (false);
    central->mLastReportTime = Clock::nowMs();

    if (isHRFamily (central->mDeviceModel.load()))
        followHRTransfer();
    else
        followPelloTransfer();
}

void CorvaneUpdateComponent::followHRTransfer()
{
    auto* w = writer();
    if (w == nullptr)
        return;

    mProgress = w->mProgress.load() / 2.0 + (mPartBSent ? 0.5 : 0.0);

    // A part counts as sent only once the device has acknowledged every chunk of it.
    if (! isWriterIdle (*w))
    {
        mIdleTicks = 0;
        return;
    }

    // Idle short of the end: the device abandoned the transfer (seen twice, as the writer
    // passes through an idle instant between an acknowledgement and its next chunk).
    if (w->mProgress.load() < 1.0f)
    {
        if (++mIdleTicks >= 2)
        {
            refuse ("The device abandoned the firmware transfer. Please try again.");
            abandonTransfer();
        }
        return;
    }

    if (mProgress == 1.0 && mPartBSent)
    {
        completeUpdate();
        return;
    }

    if (mProgress == 0.5 && ! mPartBSent)
    {
        juce::Thread::sleep (PauseBetweenPartsMs);
        w->queueCommand ({ static_cast<int> (DeviceCommand::RequestDump) });
        w->setProgress (0.0f);
        mProgress = 0.5;

        auto partB = mChoice ? mChoice->mFileB : juce::File();
        if (partB == juce::File())
            if (auto* central = MainTraitement::getInstance())
                if (auto again = FirmwareFiles::choose (central->mDownloadFolder, central->mDeviceModel.load()))
                    partB = again->mFileB;

        // Part B is never dropped without a word: the user is told and can start again.
        if (! partB.existsAsFile() || ! sendFile (partB, TransferKind::FirmwarePartB))
        {
            refuse ("The second part of the firmware could not be sent. Please run the update again.");
            abandonTransfer();
            return;
        }

        mPartBSent = true;
        mChoice.reset();
    }
}

void CorvaneUpdateComponent::followPelloTransfer()
{
    auto* r = reader();
    if (r == nullptr)
        return;

    const double deviceProgress = r->mProgress.load();
    if (deviceProgress != mProgress)
        mProgress = deviceProgress;

    if (mProgress == 1.0)
    {
        stopTimer();
        r->setProgress (0.0f);
        mProgress = 0.0;
        scanFirmwareFiles();
    }
}

void CorvaneUpdateComponent::completeUpdate()
{
    stopTimer();
    if (auto* w = writer())
        w->setProgress (0.0f);
    mProgress = 0.0;
    mPartBSent = false;
    scanFirmwareFiles();
}

void CorvaneUpdateComponent::abandonTransfer()
{
    mTransferRunning = false;
    mPartBSent = false;
    mProgress = 0.0;
    mProgressBar.setVisible (false);
    mChoice.reset();
    updateButton.setEnabled (true);
    if (auto* w = writer())
        w->setProgress (0.0f);
    if (auto* r = reader())
        r->setProgress (0.0f);
}

void CorvaneUpdateComponent::refuse (const juce::String& reason)
{
    MessageService::get().showMessage ("Firmware update", reason);
}
