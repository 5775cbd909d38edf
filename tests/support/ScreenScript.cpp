#include "ScreenScript.h"
#include "MessageLoopWaits.h"
#include "Xdotool.h"
#include "controls/CorvaneAlertWindow.h"
#include <gtest/gtest.h>

namespace
{
constexpr int TickMs = 10;

/** The X window the server has under the pointer. */
juce::String getWindowUnderPointer()
{
    for (const auto& line : juce::StringArray::fromLines (runXdotool ({ "getmouselocation", "--shell" })))
        if (line.startsWith ("WINDOW="))
            return line.fromFirstOccurrenceOf ("=", false, false).trim();
    return {};
}
} // namespace

/** Counts the presses and releases of the mouse the toolkit hands out, whatever window is
    modal: a click is done once both have come. */
struct ClickCounter : public juce::MouseListener
{
    ClickCounter() { juce::Desktop::getInstance().addGlobalMouseListener (this); }
    ~ClickCounter() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
    void mouseDown (const juce::MouseEvent&) override { ++mPresses; }
    void mouseUp (const juce::MouseEvent&) override { ++mReleases; }

    int mPresses = 0;
    int mReleases = 0;
};

ScreenScript::ScreenScript (std::vector<Step> steps)
    : mSteps (std::move (steps)),
      mStepStart (juce::Time::getMillisecondCounter())
{
    startTimer (TickMs);
}

ScreenScript::~ScreenScript()
{
    stopTimer();
}

bool ScreenScript::runUntilDone()
{
    return runMessagesUntil ([this]
                             { return isDone(); },
                             (int) (mSteps.size() + 1) * MessageWaitDeadlineMs);
}

void ScreenScript::timerCallback()
{
    noteAlerts();

    // A step's action may turn the message loop (a click waits for its tool): no step starts
    // inside another.
    if (mInStep || isDone())
        return;

    auto& step = mSteps[mNext];
    if (step.mReady())
    {
        mInStep = true;
        if (step.mAct)
            step.mAct();
        mInStep = false;
        ++mNext;
        mStepStart = juce::Time::getMillisecondCounter();
        return;
    }

    if (juce::Time::getMillisecondCounter() - mStepStart > (juce::uint32) MessageWaitDeadlineMs)
    {
        juce::StringArray showing;
        for (auto* alert : getShowingAlerts())
            showing.add (getMessageOf (*alert) + (alert->isCurrentlyModal (false) ? " (modal)" : ""));
        ADD_FAILURE() << "The screen never came to: " << step.mName << "; showing: " << showing.joinIntoString (", ")
                      << (isMenuShowing() ? ", a menu" : "");
        mNext = mSteps.size();
        for (auto* alert : getShowingAlerts())
            alert->exitModalState (0);
    }
}

void ScreenScript::noteAlerts()
{
    const auto showing = getShowingAlerts();
    mMostAtOnce = std::max (mMostAtOnce, (int) showing.size());

    for (auto* alert : showing)
    {
        const bool known = std::any_of (mSeen.begin(), mSeen.end(), [alert] (const auto& seen)
                                        { return seen.getComponent() == alert; });
        if (! known)
        {
            mSeen.emplace_back (alert);
            mAlertsSeen.add (getMessageOf (*alert));
        }
    }
}

std::vector<juce::Component*> ScreenScript::getShowingAlerts()
{
    std::vector<juce::Component*> alerts;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        const bool isAlert = dynamic_cast<CorvaneAlertWindow*> (window) != nullptr || dynamic_cast<juce::AlertWindow*> (window) != nullptr;
        if (isAlert && window->isShowing())
            alerts.push_back (window);
    }
    return alerts;
}

juce::Component* ScreenScript::findShowingAlert (const juce::String& text)
{
    for (auto* alert : getShowingAlerts())
        if (getMessageOf (*alert) == text)
            return alert;
    return nullptr;
}

juce::String ScreenScript::getMessageOf (juce::Component& alert)
{
    if (auto* own = dynamic_cast<CorvaneAlertWindow*> (&alert))
        return own->getMessageLabel().getText();
    // The toolkit's window describes itself as its title, ". " and its message.
    if (dynamic_cast<juce::AlertWindow*> (&alert) != nullptr)
        return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
    return {};
}

juce::Button* ScreenScript::findButton (juce::Component& alert, const juce::String& name)
{
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && (button->getName() == name || button->getButtonText() == name))
            return button;
    return nullptr;
}

std::vector<juce::Component*> ScreenScript::getShowingMenus()
{
    // The toolkit names a pop-up menu's window "menu".
    std::vector<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isShowing())
            menus.push_back (window);
    return menus;
}

bool ScreenScript::isMenuShowing()
{
    return ! getShowingMenus().empty();
}

void ScreenScript::clickOnScreen (juce::Component& target)
{
    clickOnScreen (target, target.getLocalBounds().getCentre());
}

namespace
{
/** Moves the pointer over the point of the target until the X server has the target's window
    under it (a window just shown may not be on its screen yet) and the toolkit has the target
    under the pointer: a hand on the mouse is never quite still. */
void pointAt (juce::Component& target, juce::Point<int> localPoint)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr) << target.getName();
    const auto window = juce::String ((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle());
    const auto centre = target.localPointToGlobal (localPoint);

    int wiggle = 0;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
                                       auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
                                       if (getWindowUnderPointer() == window && (under == &target || target.isParentOf (under)))
                                           return true;
                                       runXdotool ({ "mousemove", juce::String (centre.x + (wiggle++ % 2)), juce::String (centre.y) });
                                       return false; }))
        << "the pointer does not come over " << target.getName();
}
} // namespace

void ScreenScript::clickOnScreen (juce::Component& target, juce::Point<int> localPoint)
{
    pointAt (target, localPoint);

    // Done once the toolkit has the press and the release: what the script does next must not
    // overtake them.
    ClickCounter counter;
    runXdotool ({ "click", "1" });
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return counter.mPresses > 0 && counter.mReleases > 0; }))
        << "the click on " << target.getName() << " never reached the program";
}

void ScreenScript::dragOnScreen (juce::Component& target, juce::Point<int> fromLocal, juce::Point<int> toLocal)
{
    constexpr int steps = 12;
    pointAt (target, fromLocal);

    ClickCounter counter;
    runXdotool ({ "mousedown", "1" });
    for (int step = 1; step <= steps; ++step)
    {
        const auto at = target.localPointToGlobal (fromLocal + (toLocal - fromLocal) * step / steps);
        runXdotool ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y) });
        // Each step is seen before the next, as the toolkit starts a drag only once the pointer
        // has moved far enough with the button down.
        runPendingMessages();
    }
    runXdotool ({ "mouseup", "1" });
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return counter.mPresses > 0 && counter.mReleases > 0; }))
        << "the drag over " << target.getName() << " never reached the program";
}

void ScreenScript::pressKey (const juce::String& keyName)
{
    runXdotool ({ "key", keyName });
}
