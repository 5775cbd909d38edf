// The program's alerts open one at a time, on the virtual display, clicked through the X server
// as a user clicks: one asked for inside another's loop waits until that one is closed (a
// question then answers its own caller), boxes waiting open in the order they were asked for,
// the same message is not repeated, and an open pop-up menu is dismissed before an alert takes
// the input, after which the window takes clicks again; the window under a closed alert, and
// under the menu whose item opened one, paints afresh.
#include "controls/AlertQueue.h"
#include "controls/CorvaneComboBox.h"
#include "controls/MessageService.h"
#include "support/DesktopWindowScope.h"
#include "support/MessageLoopWaits.h"
#include "support/RepaintRecorder.h"
#include "support/ScreenScript.h"
#include "support/WidgetTestEvents.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
using Set = CorvaneAlertWindow::ButtonSet;
const juce::String firstText ("The first alert");
const juce::String secondText ("The second alert");

/** A call that opens a box, and what it gave back. */
struct Call
{
    bool mMade = false;
    bool mReturned = false;
    int mAnswer = -2;
};

/** Makes the call from the message loop, as a timer or a posted call of the program does. */
void callLater (Call& call, std::function<int()> ask)
{
    juce::MessageManager::callAsync ([&call, ask = std::move (ask)]
                                     {
                                         call.mMade = true;
                                         call.mAnswer = ask();
                                         call.mReturned = true; });
}

int showFirst()
{
    return MessageService::get().showAlertWindow ("Warning", firstText, Set::Ok, nullptr);
}

void clickButton (const juce::String& alertText, const juce::String& buttonName)
{
    auto* alert = ScreenScript::findShowingAlert (alertText);
    ASSERT_NE (alert, nullptr) << alertText;
    auto* button = ScreenScript::findButton (*alert, buttonName);
    ASSERT_NE (button, nullptr) << buttonName;
    ScreenScript::clickOnScreen (*button);
}

bool nothingOpen()
{
    return ! AlertQueue::isAlertOpen() && AlertQueue::getQueuedCount() == 0 && ScreenScript::getShowingAlerts().empty();
}

/** A window with a menu bar, a combo box and a button that counts its clicks. */
class MenuWindow : public juce::Component,
                   private juce::MenuBarModel
{
public:
    MenuWindow()
    {
        mMenuBar.setModel (this);
        addAndMakeVisible (mMenuBar);
        mCombo.addItemList ({ "Off", "On" }, 1);
        mCombo.setSelectedId (1, juce::dontSendNotification);
        addAndMakeVisible (mCombo);
        mButton.onClick = [this]
        { ++mPresses; };
        addAndMakeVisible (mButton);
        setBounds (100, 100, 400, 240);
        addToDesktop (0);
        setVisible (true);
    }

    ~MenuWindow() override { mMenuBar.setModel (nullptr); }

    void resized() override
    {
        mMenuBar.setBounds (0, 0, getWidth(), MenuBarHeight);
        mCombo.setBounds (20, 60, 160, 24);
        mButton.setBounds (20, 140, 120, 30);
    }

    /** The pointer moving over the title of the menu bar's second menu, as the bar hears of it
        while one of its menus is open: through the desktop, whatever window is modal. */
    void movePointerOverSecondTitle()
    {
        mMenuBar.mouseMove (makeMouseEvent (mMenuBar, { (float) SecondTitleX, MenuBarHeight / 2.0f }));
    }

    static constexpr int MenuBarHeight = 24;
    static constexpr int SecondTitleX = 60; // the first title is a little narrower than this

    juce::MenuBarComponent mMenuBar;
    CorvaneComboBox mCombo { "Choice" };
    juce::TextButton mButton { "Press" };
    int mPresses = 0;
    int mItemsChosen = 0;

private:
    juce::StringArray getMenuBarNames() override { return { "File", "View" }; }

    juce::PopupMenu getMenuForIndex (int, const juce::String&) override
    {
        juce::PopupMenu menu;
        menu.addItem (1, "Quit");
        return menu;
    }

    void menuItemSelected (int, int) override { ++mItemsChosen; }
};

} // namespace

class AlertQueueTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nothing a test opened may stay for the next one.
        EXPECT_TRUE (runMessagesUntil (nothingOpen));
    }

    DesktopWindowScope mDesktop;
};

TEST_F (AlertQueueTest, AnAlertAskedForInsideAnotherWaitsUntilThatOneIsClosed)
{
    struct Case
    {
        const char* mName;
        std::function<int()> mAsk;
        bool mIsQuestion;
        const char* mButton; // clicked in the second box
        int mAnswer; // what the second call gives back
    };
    const std::vector<Case> cases {
        { "a refusal in the librarians' window", []
          { return MessageService::get().showAlertWindow ("Warning", secondText, Set::Ok, nullptr); },
          false,
          "Ok",
          CorvaneAlertWindow::getResultOf (Set::Ok, 0) },
        { "a message in the toolkit's window", []
          {
              MessageService::get().showMessage ("Update", secondText);
              return 0;
          },
          false,
          "OK",
          0 },
        { "a question in the librarians' window", []
          { return MessageService::get().showAlertWindow ("Erase impulse", secondText, Set::YesNo, nullptr); },
          true,
          "No",
          CorvaneAlertWindow::getResultOf (Set::YesNo, 1) },
        { "a question in the toolkit's window", []
          { return MessageService::get().askQuestion ("Firmware", secondText, { "OK", "Cancel" }); },
          true,
          "Cancel",
          1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        Call first, second;
        callLater (first, showFirst);

        ScreenScript script ({
            { "the first alert shows", []
              { return ScreenScript::findShowingAlert (firstText) != nullptr; },
              [&]
              { callLater (second, c.mAsk); } },
            { "the second box is asked for inside the first one's loop", [&]
              { return second.mMade; },
              [&]
              {
                  // Both wait for their turn; a message's call returns, a question's call waits.
                  EXPECT_EQ (second.mReturned, ! c.mIsQuestion);
                  EXPECT_EQ (AlertQueue::getQueuedCount(), 1);
                  clickButton (firstText, "Ok");
              } },
            { "the second box shows once the first has closed", []
              { return ScreenScript::findShowingAlert (secondText) != nullptr && ScreenScript::findShowingAlert (firstText) == nullptr; },
              [&]
              { clickButton (secondText, c.mButton); } },
            { "both calls have returned", [&]
              { return first.mReturned && second.mReturned && nothingOpen(); },
              {} },
        });
        ASSERT_TRUE (script.runUntilDone());

        EXPECT_EQ (script.getAlertsSeen(), juce::StringArray (firstText, secondText));
        EXPECT_EQ (script.getMostAlertsAtOnce(), 1);
        EXPECT_EQ (first.mAnswer, CorvaneAlertWindow::getResultOf (Set::Ok, 0));
        EXPECT_EQ (second.mAnswer, c.mAnswer);
    }
}

TEST_F (AlertQueueTest, BoxesAskedForBehindAnAlertOpenInTheOrderAsked)
{
    // Behind the first alert: a message, then two questions, each asked from the loop the one
    // before waits in; the later question's loop runs innermost, yet it opens last.
    const juce::String messageText ("A message asked for first");
    const juce::String questionA ("Question A");
    const juce::String questionB ("Question B");
    Call first, message, askedA, askedB;
    callLater (first, showFirst);

    ScreenScript script ({
        { "the first alert shows", []
          { return ScreenScript::findShowingAlert (firstText) != nullptr; },
          [&]
          {
              callLater (message, [&]
                         {
                             MessageService::get().showAlertWindow ("Warning", messageText, Set::Ok, nullptr);
                             return 0; });
              callLater (askedA, [&]
                         { return MessageService::get().showAlertWindow ("Erase impulse", questionA, Set::YesNo, nullptr); });
          } },
        { "the message and question A wait", [&]
          { return message.mReturned && askedA.mMade; },
          [&]
          {
              callLater (askedB, [&]
                         { return MessageService::get().askQuestion ("Firmware", questionB, { "OK", "Cancel" }); });
          } },
        { "question B waits too", [&]
          { return askedB.mMade; },
          [&]
          {
              EXPECT_EQ (AlertQueue::getQueuedCount(), 3);
              EXPECT_FALSE (askedA.mReturned || askedB.mReturned);
              clickButton (firstText, "Ok");
          } },
        { "the message shows first", [&]
          { return ScreenScript::findShowingAlert (messageText) != nullptr; },
          [&]
          { clickButton (messageText, "Ok"); } },
        { "then question A", [&]
          { return ScreenScript::findShowingAlert (questionA) != nullptr; },
          [&]
          { clickButton (questionA, "No"); } },
        { "then question B", [&]
          { return ScreenScript::findShowingAlert (questionB) != nullptr; },
          [&]
          { clickButton (questionB, "OK"); } },
        { "every call has returned", [&]
          { return first.mReturned && askedA.mReturned && askedB.mReturned && nothingOpen(); },
          {} },
    });
    ASSERT_TRUE (script.runUntilDone());

    EXPECT_EQ (script.getAlertsSeen(), juce::StringArray (firstText, messageText, questionA, questionB));
    EXPECT_EQ (script.getMostAlertsAtOnce(), 1);
    // Each caller has the answer to its own question.
    EXPECT_EQ (askedA.mAnswer, CorvaneAlertWindow::getResultOf (Set::YesNo, 1));
    EXPECT_EQ (askedB.mAnswer, 0);
}

TEST_F (AlertQueueTest, ALibrarianQuestionClosesByItsButtonsOnly)
{
    // Escape, Return and Space typed while it has the keyboard leave it open.
    struct Key
    {
        const char* mName;
        int mCode;
    };
    const std::vector<Key> typed { { "Escape", juce::KeyPress::escapeKey }, { "Return", juce::KeyPress::returnKey }, { "space", juce::KeyPress::spaceKey } };
    struct KeyCounter : public juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            mSeen.insert (key.getKeyCode());
            return false;
        }
        std::set<int> mSeen;
    } keys;

    // The X server may drop a key typed as the window takes the keyboard: one not seen yet is
    // typed again.
    juce::uint32 typedAt = 0;
    const auto typeUnseen = [&]
    {
        for (const auto& key : typed)
            if (keys.mSeen.count (key.mCode) == 0)
                ScreenScript::pressKey (key.mName);
        typedAt = juce::Time::getMillisecondCounter();
    };

    Call asked;
    callLater (asked, []
               { return MessageService::get().showAlertWindow ("Erase impulse", secondText, Set::YesNo, nullptr); });

    ScreenScript script ({
        // Keys typed before its window has the keyboard would go to no one.
        { "the question shows and has the keyboard", []
          {
              auto* question = ScreenScript::findShowingAlert (secondText);
              auto* peer = question != nullptr ? question->getPeer() : nullptr;
              return peer != nullptr && peer->isFocused() && question->hasKeyboardFocus (true); },
          [&]
          {
              ScreenScript::findShowingAlert (secondText)->addKeyListener (&keys);
              typeUnseen();
          } },
        { "the keys have reached it", [&]
          {
              if (keys.mSeen.size() == typed.size())
                  return true;
              if (juce::Time::getMillisecondCounter() - typedAt > 1000)
                  typeUnseen();
              return false; },
          [&]
          {
              EXPECT_FALSE (asked.mReturned);
              EXPECT_NE (ScreenScript::findShowingAlert (secondText), nullptr);
              clickButton (secondText, "No");
          } },
        { "its No has closed it", [&]
          { return asked.mReturned && nothingOpen(); },
          {} },
    });
    ASSERT_TRUE (script.runUntilDone());
    EXPECT_EQ (asked.mAnswer, CorvaneAlertWindow::getResultOf (Set::YesNo, 1));
}

TEST_F (AlertQueueTest, TheSameMessageOpenOrWaitingIsNotRepeated)
{
    Call first, repeats;
    callLater (first, showFirst);

    ScreenScript script ({
        { "the first alert shows", []
          { return ScreenScript::findShowingAlert (firstText) != nullptr; },
          [&]
          {
              callLater (repeats, []
                         {
                             auto& messages = MessageService::get();
                             messages.showAlertWindow ("Warning", firstText, Set::Ok, nullptr); // open
                             messages.showAlertWindow ("Warning", secondText, Set::Ok, nullptr);
                             messages.showAlertWindow ("Warning", secondText, Set::Ok, nullptr); // waiting
                             messages.showMessage ("Warning", secondText); // the same words
                             return 0; });
          } },
        { "the messages are asked for inside the first one's loop", [&]
          { return repeats.mReturned; },
          []
          {
              EXPECT_EQ (AlertQueue::getQueuedCount(), 1);
              clickButton (firstText, "Ok");
          } },
        { "the second shows", []
          { return ScreenScript::findShowingAlert (secondText) != nullptr; },
          []
          { clickButton (secondText, "Ok"); } },
        { "all are closed", [&]
          { return first.mReturned && nothingOpen(); },
          {} },
    });
    ASSERT_TRUE (script.runUntilDone());

    EXPECT_EQ (script.getAlertsSeen(), juce::StringArray (firstText, secondText));
}

TEST_F (AlertQueueTest, AnOpenMenuIsDismissedBeforeAnAlertTakesTheInput)
{
    struct Case
    {
        const char* mName;
        std::function<void (MenuWindow&)> mOpen;
    };
    const std::vector<Case> cases {
        { "the menu bar's first menu", [] (MenuWindow& window)
          { window.mMenuBar.showMenu (0); } },
        { "a combo box's pop-up", [] (MenuWindow& window)
          { window.mCombo.showPopup(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        MenuWindow window;
        c.mOpen (window);
        ASSERT_TRUE (runMessagesUntil (ScreenScript::isMenuShowing));

        Call alert;
        callLater (alert, showFirst);

        ScreenScript script ({
            { "the alert shows", []
              { return ScreenScript::findShowingAlert (firstText) != nullptr; },
              [&]
              {
                  EXPECT_FALSE (ScreenScript::isMenuShowing());
                  // A menu bar left in its menu mode opens a menu under the mere pointer.
                  window.movePointerOverSecondTitle();
                  EXPECT_FALSE (ScreenScript::isMenuShowing());
                  clickButton (firstText, "Ok");
              } },
            { "the alert has closed", [&]
              { return alert.mReturned && nothingOpen(); },
              [&]
              { ScreenScript::clickOnScreen (window.mButton); } },
            { "the window takes the click", [&]
              { return window.mPresses == 1; },
              {} },
        });
        ASSERT_TRUE (script.runUntilDone());

        EXPECT_EQ (script.getAlertsSeen(), juce::StringArray (firstText));
        EXPECT_EQ (alert.mAnswer, CorvaneAlertWindow::getResultOf (Set::Ok, 0));
        EXPECT_EQ (window.mItemsChosen, 0);
        EXPECT_EQ (window.mCombo.getSelectedId(), 1);
        EXPECT_FALSE (ScreenScript::isMenuShowing());
    }
}

TEST_F (AlertQueueTest, TheWindowUnderAClosedAlertPaintsAfresh)
{
    // Without a window manager the closed alert's pixels can stay on the window under it,
    // where it looks open still and its button takes no click.
    juce::Component window;
    window.setSize (600, 400);
    window.addToDesktop (0);
    window.centreWithSize (window.getWidth(), window.getHeight()); // as the alert is
    auto& recorder = RepaintRecorder::attachTo (window);

    Call first;
    callLater (first, showFirst);
    juce::Rectangle<int> covered;
    bool paintedAfresh = false;

    ScreenScript script ({
        { "the alert shows over the window", []
          { return ScreenScript::findShowingAlert (firstText) != nullptr; },
          [&]
          {
              covered = window.getLocalArea (nullptr, ScreenScript::findShowingAlert (firstText)->getScreenBounds());
              ASSERT_TRUE (window.getLocalBounds().contains (covered));
              recorder.takeAreas();
              clickButton (firstText, "Ok");
          } },
        { "the window paints afresh where the alert was", [&]
          {
              for (const auto& area : recorder.takeAreas())
                  paintedAfresh = paintedAfresh || area.contains (covered);
              return first.mReturned && paintedAfresh;
          },
          {} },
    });
    ASSERT_TRUE (script.runUntilDone());
    EXPECT_TRUE (paintedAfresh);
}

TEST_F (AlertQueueTest, TheWindowUnderAMenuThatClosedAsTheAlertWasAskedForPaintsAfresh)
{
    // A menu item that asks for an alert (Help > About): without a window manager the closed
    // menu's pixels can stay on the window under the alert.
    MenuWindow window;
    auto& recorder = RepaintRecorder::attachTo (window);
    window.mMenuBar.showMenu (0);
    ASSERT_TRUE (runMessagesUntil (ScreenScript::isMenuShowing));

    juce::Rectangle<int> menuArea;
    for (auto* shown : ScreenScript::getShowingMenus())
        menuArea = window.getLocalArea (nullptr, shown->getScreenBounds()).getIntersection (window.getLocalBounds());
    ASSERT_FALSE (menuArea.isEmpty());

    Call alert;
    juce::MessageManager::callAsync ([&alert]
                                     {
                                         juce::PopupMenu::dismissAllActiveMenus();
                                         callLater (alert, showFirst); });
    bool paintedAfresh = false;
    ScreenScript script ({
        { "the menu has closed and the alert shows", []
          { return ! ScreenScript::isMenuShowing() && ScreenScript::findShowingAlert (firstText) != nullptr; },
          [&]
          {
              for (const auto& area : recorder.takeAreas())
                  paintedAfresh = paintedAfresh || area.contains (menuArea);
              clickButton (firstText, "Ok");
          } },
        { "the alert has closed", [&]
          { return alert.mReturned && nothingOpen(); },
          {} },
    });
    ASSERT_TRUE (script.runUntilDone());
    EXPECT_TRUE (paintedAfresh) << "the window under the menu did not paint afresh before the alert";
}
