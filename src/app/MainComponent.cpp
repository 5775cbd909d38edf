#include "MainComponent.h"
#include "ConfigNotice.h"
#include "DeviceNames.h"
#include "DeviceSelection.h"
#include "PageFactory.h"
#include "QueuedWindowEvents.h"
#include "controls/EmbeddedImageLoading.h"
#include "controls/GuardedStep.h"
#include "controls/PageRequests.h"
#include "controls/PictureDecoder.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceEnumerator.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"

MainPage gCurrentPage = MainPage::None;

namespace
{
constexpr int InitialWidthMargin = 2;
constexpr int InitialHeightMargin = 4;
constexpr int DeviceInfoPauseMs = 5;
constexpr int SerialFormConfirmationTimerId = 1;
// A picture decodes in a few milliseconds: the decoder stops long before this.
constexpr int PictureDecoderStopMs = 500;

const juce::Colour BackgroundColour { 0xffc4c5ca };
const juce::Colour StatusColour { 0xfff5f5f5 };
const juce::Rectangle<int> StatusBounds { 50, 50, 350, 80 };
constexpr float StatusFontHeight = 18.0f;

DeviceWriter* getWriter()
{
    return DeviceWriterThread::getInstance (false);
}

// An installer that has started quits the program as File > Quit does.
UpdateDialogComponent::Actions withQuit (UpdateDialogComponent::Actions actions, std::function<void()> quitProgram)
{
    if (! actions.mQuitProgram)
        actions.mQuitProgram = std::move (quitProgram);
    return actions;
}
} // namespace

MainComponent::MainComponent (std::function<void()> quitProgram, UpdateDialogComponent::Actions promptActions)
    : mBackground (loadEmbeddedImage (getEmbeddedPicture ("main_background"))),
      mPictureDecoder (std::make_unique<PictureDecoder>()),
      mMenus ({ quitProgram,
                [this]
                { mSerialFormRequested = true; },
                // A chosen item leaves the keyboard nowhere: the Page keys must work at once.
                [this]
                { restoreKeyboardFocus(); },
                [this]
                {
                    if (auto* model = CentralModel::getInstance())
                        mUpdateChecks.startManualCheck (*model);
                },
                [this] (int menuIndex)
                { showMenuAgain (menuIndex); } }),
      mUpdateChecks (*this, withQuit (std::move (promptActions), quitProgram))
{
    mStatusLabel.setName ("Info");
    mStatusLabel.setFont (juce::Font ("Futura", StatusFontHeight, juce::Font::bold));
    mStatusLabel.setJustificationType (juce::Justification::centred);
    mStatusLabel.setColour (juce::Label::textColourId, StatusColour);
    mStatusLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    mStatusLabel.setEditable (false, false, false);
    addAndMakeVisible (mStatusLabel);

    mTitle = "Corvane Telvo v2";
    PageRequests::get().clear();
    gCurrentPage = MainPage::None;

    setWantsKeyboardFocus (true);
    addKeyListener (this);
    startTimer (TimerIntervalMs);

    // The first tick gives the picture's full size.
    takeSize ({ mBackground.getWidth() - InitialWidthMargin, mBackground.getHeight() - InitialHeightMargin });
}

MainComponent::~MainComponent()
{
    closeAllPages();
    removeKeyListener (this);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (BackgroundColour);
    g.drawImageAt (mBackground, 0, 0);
}

void MainComponent::resized()
{
    mStatusLabel.setBounds (StatusBounds);
    mStatusLabel.setCentrePosition (getLocalBounds().getCentre());
    mUpdateChecks.centrePrompt();
}

void MainComponent::closeAllPages()
{
    stopTimer();
    mUpdateChecks.closeAll();
    mSerialForm = nullptr;
    closeShownPage();
    finishPictureDecoding();
}

void MainComponent::finishPictureDecoding()
{
    if (mPictureDecoder != nullptr && ! mPictureDecoder->finish (PictureDecoderStopMs))
        PictureDecoder::keepUntilExit (std::move (mPictureDecoder));
    mPictureDecoder = nullptr;
}

void MainComponent::restoreKeyboardFocus()
{
    if (mPage != nullptr)
        mPage->grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

void MainComponent::showMenuAgain (int menuIndex)
{
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    auto* bar = window != nullptr ? dynamic_cast<juce::MenuBarComponent*> (window->getMenuBarComponent()) : nullptr;
    if (bar == nullptr)
        return;

    // Closed first: the bar opens a menu only when another one is open.
    bar->showMenu (-1);
    bar->showMenu (menuIndex);
}

void MainComponent::closeShownPage()
{
    mPage = nullptr;
    mShownPage = MainPage::None;
    ++mPageChoiceCount;
}

void MainComponent::takeSizeOf (const juce::Component& component)
{
    takeSize ({ component.getWidth(), component.getHeight() });
}

void MainComponent::takeSize (juce::Point<int> size)
{
    mWantedSize = size;

    // The toolkit closes the open menus of a window whose size changes (taking it for its title
    // bar being dragged): a page built while the user is in a menu, or has just clicked one that
    // waits to open, takes its size once the menu has closed, and the menu keeps working.
    if (mMenus.isMenuOpen() || windowEventsAreWaiting (*this))
        return;

    if (size.x != getWidth() || size.y != getHeight())
    {
        setSize (size.x, size.y);

        // Without a window manager a grown window may not repaint its new area: paint it all
        // again on the next tick, once the window has taken its size.
        mRepaintAfterResize = true;
    }
}

void MainComponent::showPage (MainPage page)
{
    if (page != mShownPage)
    {
        closeShownPage();
    }
    else if (page != MainPage::None)
    {
        // The page stands: only the status text under it follows the device table.
        auto* model = CentralModel::getInstance();
        const bool noDevice = model == nullptr || model->mDeviceCount <= 0;

        if (noDevice && mStatusShown)
        {
            mStatusShown = false;
            showStatus (StatusText::NoDevice);
        }
        else if (! noDevice && ! mStatusShown)
        {
            mStatusShown = true;
            showStatus (StatusText::Waiting);
        }
        return;
    }

    mShownPage = page;

    if (page != MainPage::None && needsDeviceInfoFirst (page))
    {
        if (auto* writer = getWriter())
            writer->queueCommand ({ static_cast<int> (DeviceCommand::RequestDeviceInfo) });

        // The page is built by a later step, once the request has had its pause: it is then
        // still the page to show unless another was chosen meanwhile.
        juce::Timer::callAfterDelay (DeviceInfoPauseMs, [component = juce::Component::SafePointer<MainComponent> (this), choice = mPageChoiceCount]
                                     {
                                         if (component != nullptr && component->mPageChoiceCount == choice)
                                             component->buildShownPage(); });
        return;
    }

    buildShownPage();
}

void MainComponent::buildShownPage()
{
    // A page built before its pictures are decoded would decode them here, keeping the message
    // thread from its loop: the status text stays up until the decoder has them all, unless
    // another page was chosen meanwhile.
    if (mShownPage != MainPage::None && mPictureDecoder != nullptr && ! mPictureDecoder->isDone())
    {
        takeSize ({ mBackground.getWidth(), mBackground.getHeight() });
        mPictureDecoder->whenDone ([component = juce::Component::SafePointer<MainComponent> (this), choice = mPageChoiceCount]
                                   {
                                       if (component != nullptr && component->mPageChoiceCount == choice)
                                           component->buildShownPage(); });
        return;
    }

    if (mShownPage != MainPage::None)
        if (auto* model = CentralModel::getInstance())
            mPage = mPageFactory.createPage (mShownPage, PageContext::forProgram (*model));

    if (mPage != nullptr)
    {
        // The page itself takes the keyboard, not its first control: keys a user types without
        // having chosen a control (meant for a menu that has just closed, say) must not move
        // the preset box or a knob.
        mPage->setWantsKeyboardFocus (true);
        addAndMakeVisible (*mPage);
        restoreKeyboardFocus();
        takeSizeOf (*mPage);
    }
    else
    {
        takeSize ({ mBackground.getWidth(), mBackground.getHeight() });
    }
}

void MainComponent::showStatus (StatusText status)
{
    mStatusLabel.setText (::getStatusText (status), juce::dontSendNotification);
}

void MainComponent::setWindowTitle (const juce::String& title)
{
    if (title == mTitle)
        return;

    mTitle = title;
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (title);
}

PageChoiceInput MainComponent::gatherConnectionState (CentralModel& model) const
{
    PageChoiceInput input;
    input.mDeviceCount = model.mDeviceCount;
    input.mSerial = model.getSerial();
    input.mDataReceived = model.mDataReceived;
    input.mNowMs = Clock::nowMs();
    input.mModel = model.mDeviceModel;
    input.mMode = model.mDeviceMode;
    const auto version = model.mDeviceVersion.load();
    input.mFirmwareMajor = version.getFirmwareMajor();
    input.mFirmwareMinor = version.getFirmwareMinor();
    input.mMemoryRequested = PageRequests::get().isRequested (RequestedPage::Memory);
    input.mPresetsRequested = PageRequests::get().isRequested (RequestedPage::Presets);
    input.mSetupRequested = PageRequests::get().isRequested (RequestedPage::Setup);
    input.mCurrentPage = gCurrentPage;

    // The reader is asked only once a connection stands, as the page choice needs it then.
    if (input.mSerial.isNotEmpty() && input.mDataReceived)
        if (auto* reader = DeviceReaderThread::getInstance (false))
            input.mFirstReportTime = reader->mFirstReportTime;

    return input;
}

void MainComponent::timerCallback()
{
    // Also while a tick waits for a box: keys meant for the box may wait there as well.
    releaseQueuedWindowEvents (*this);

    // A box opened by a tick runs a modal loop, in which this timer keeps firing: its steps
    // wait for that tick to end.
    if (! mInTick)
        runGuardedStep (*this, mInTick, [this]
                        { tick(); });
}

void MainComponent::tick()
{
    if (std::exchange (mRepaintAfterResize, false))
        repaint();

    auto* model = CentralModel::getInstance();
    if (model == nullptr)
    {
        stopTimer();
        return;
    }

    showConfigNotice (*model);

    // The shown page's size, or a size that waited for a menu to close.
    if (mPage != nullptr)
        takeSizeOf (*mPage);
    else
        takeSize (mWantedSize);

    if (mSerialForm != nullptr)
    {
        auto* confirmation = dynamic_cast<juce::MultiTimer*> (mSerialForm.get());
        const bool confirming = confirmation != nullptr && confirmation->isTimerRunning (SerialFormConfirmationTimerId);

        if (model->getSerial() != BlankSerial && ! confirming)
            mSerialForm = nullptr;
        return;
    }

    const auto choice = choosePage (gatherConnectionState (*model));

    // The title is worked out from the device on every tick, so it follows a device that
    // was unplugged and plugged in again, also while an update prompt stands.
    setWindowTitle (choice.mStatus == StatusText::NoDevice ? makeWindowTitle (DeviceModel::None, {})
                                                           : makeSelectedDeviceTitle (*model));

    if (mUpdateChecks.run (*model, mShownPage == MainPage::FirmwareUpdate))
        return;

    if (choice.mStatus != StatusText::Unchanged)
        showStatus (choice.mStatus);

    gCurrentPage = choice.mPage;
    showPage (choice.mPage);

    if (choice.mStatus == StatusText::NoSerial && mSerialFormRequested)
    {
        mSerialFormRequested = false;
        openSerialForm();
    }
}

void MainComponent::openSerialForm()
{
    if (auto* model = CentralModel::getInstance())
        mSerialForm = mPageFactory.createSerialForm (PageContext::forProgram (*model));
    if (mSerialForm == nullptr)
        return;

    addAndMakeVisible (*mSerialForm);
    takeSizeOf (*mSerialForm);
}

//==============================================================================
bool MainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    int step = 0;
    if (key.getKeyCode() == juce::KeyPress::pageUpKey)
        step = -1;
    else if (key.getKeyCode() == juce::KeyPress::pageDownKey)
        step = 1;
    else
        return false;

    // The step is taken from a fresh table, once its pass has found the present devices.
    DeviceEnumerator::startFreshPass ([component = juce::Component::SafePointer<MainComponent> (this), step] (const std::vector<DeviceEntry>& devices)
                                      {
                                          auto* model = CentralModel::getInstance();
                                          if (component == nullptr || model == nullptr)
                                              return;

                                          const int index = stepDevice (devices, model->getSerial(), step);
                                          if (index >= 0)
                                              selectDevice (*model, devices[(size_t) index]); });

    return true;
}
