#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <string>
#include <vector>

/** A user at the screen while modal loops run: a timer, which keeps firing inside any modal
    loop, takes the steps in order, each once its condition holds, and notes every alert window
    that shows. A step whose condition does not come by its deadline fails the test and closes
    the open alerts, so that a test never stays inside a modal loop. Message thread only. */
class ScreenScript : private juce::Timer
{
public:
    struct Step
    {
        std::string mName;
        std::function<bool()> mReady;
        std::function<void()> mAct;
    };

    explicit ScreenScript (std::vector<Step> steps);
    ~ScreenScript() override;

    /** Every step was taken, or one ran out of time. */
    bool isDone() const { return mNext >= mSteps.size(); }
    /** Runs the message loop until the script is done; false when it is not by the time every
        step could have run out of its own. */
    bool runUntilDone();

    /** The message of every alert window that showed, in the order they came. */
    const juce::StringArray& getAlertsSeen() const { return mAlertsSeen; }
    /** The most alert windows showing at one time. */
    int getMostAlertsAtOnce() const { return mMostAtOnce; }

    /** The alert windows showing on the desktop (the program's own and the toolkit's). */
    static std::vector<juce::Component*> getShowingAlerts();
    /** The showing alert whose message is text, or null. */
    static juce::Component* findShowingAlert (const juce::String& text);
    static juce::String getMessageOf (juce::Component& alert);
    /** The alert's button labelled name, or null. */
    static juce::Button* findButton (juce::Component& alert, const juce::String& name);
    /** The windows of the pop-up menus (the menu bar's, a combo box's) showing on the desktop. */
    static std::vector<juce::Component*> getShowingMenus();
    /** A pop-up menu shows on the desktop. */
    static bool isMenuShowing();

    /** Moves the pointer over the component's centre and clicks there as a user does, once the
        X server has the component's window under the pointer: the server sends the click to
        it, unless another window lies on top. */
    static void clickOnScreen (juce::Component& target);
    /** The same at a point of the component (a title of a menu bar). */
    static void clickOnScreen (juce::Component& target, juce::Point<int> localPoint);

    /** Drags with the button held from one point of the component to another, in small steps
        as a hand does, and lets go there; returns once the toolkit has had the release. */
    static void dragOnScreen (juce::Component& target, juce::Point<int> fromLocal, juce::Point<int> toLocal);

    /** Presses and releases a key (an X key name: "Return", "Escape", "Down") through the X
        server, which sends it to the window that has the keyboard. */
    static void pressKey (const juce::String& keyName);

private:
    void timerCallback() override;
    void noteAlerts();

    std::vector<Step> mSteps;
    size_t mNext = 0;
    juce::uint32 mStepStart;
    bool mInStep = false;
    std::vector<juce::Component::SafePointer<juce::Component>> mSeen;
    juce::StringArray mAlertsSeen;
    int mMostAtOnce = 0;
};
