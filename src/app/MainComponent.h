#pragma once

#include "MainMenus.h"
#include "MainPage.h"
#include "PageChoice.h"
#include "PageFactory.h"
#include "UpdateChecks.h"
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

class CentralModel;
class PictureDecoder;

/** The content of the main window: it shows one page at a time (an editor, a librarian, the
    set-up or the firmware page of the connected model) or, when there is none, its background
    picture with a status text. A 100 ms timer chooses the page from the connection state. It
    owns the window's menus and handles Page Up and Page Down, which step through the present
    devices. */
class MainComponent : public juce::Component,
                      private juce::Timer,
                      private juce::KeyListener
{
public:
    /** quitProgram is called by File > Quit and once an installer has started; the prompts'
        other actions can be replaced in tests. */
    explicit MainComponent (std::function<void()> quitProgram, UpdateDialogComponent::Actions promptActions = {});
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows this page, building it when it is not the one shown (see PageFactory). */
    void showPage (MainPage page);

    /** Deletes the shown page, the serial form and the update prompt, ends a running download
        and the picture decoding, and stops the timer: the first step of the shut-down. */
    void closeAllPages();

    /** Gives the keyboard focus to the shown page, or to this component when there is none. */
    void restoreKeyboardFocus();

    MainPage getShownPage() const { return mShownPage; }
    juce::Component* getShownPageComponent() const { return mPage.get(); }
    juce::String getStatusText() const { return mStatusLabel.getText(); }

    /** The window's menu bar. */
    MainMenus& getMenus() { return mMenus; }

    /** The update checks and their prompt. */
    UpdateChecks& getUpdateChecks() { return mUpdateChecks; }

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void timerCallback() override;

    static constexpr int TimerIntervalMs = 100;

private:
    /** The timer's steps, never run again inside a modal loop that one of them opened. */
    void tick();
    PageChoiceInput gatherConnectionState (CentralModel& model) const;
    void setWindowTitle (const juce::String& title);
    void showStatus (StatusText status);
    void openSerialForm();
    /** Shows the menu bar's menu at this index again, built afresh. */
    void showMenuAgain (int menuIndex);
    void closeShownPage();
    /** Builds the page chosen last once the pictures are decoded, or shows the background
        when there is none. */
    void buildShownPage();
    void finishPictureDecoding();
    void takeSizeOf (const juce::Component& component);
    /** Takes this size, or, while a menu of the bar is open, once it has closed. */
    void takeSize (juce::Point<int> size);

    const PageFactory mPageFactory = PageFactory::withProgramPages();
    juce::Image mBackground;
    // Started once the background is decoded: every other picture, before a page needs it.
    std::unique_ptr<PictureDecoder> mPictureDecoder;
    juce::Label mStatusLabel;
    juce::String mTitle; // the title last given to the window
    bool mStatusShown = false; // "Waiting for connection..." was put up under the standing page

    // The one owner of the shown page; mShownPage says which page was chosen even when it
    // could not be built.
    std::unique_ptr<juce::Component> mPage;
    MainPage mShownPage = MainPage::None;
    juce::uint32 mPageChoiceCount = 0; // pages closed so far: a late build for an older choice is dropped

    std::unique_ptr<juce::Component> mSerialForm;
    bool mSerialFormRequested = false;
    bool mRepaintAfterResize = false; // the window grew: paint it whole on the next tick
    juce::Point<int> mWantedSize; // the size of what shows, which an open menu may hold back
    bool mInTick = false;

    MainMenus mMenus;
    UpdateChecks mUpdateChecks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
