#pragma once

#include <juce_core/juce_core.h>
#include <optional>

/** The compare button of the HR-310 and KS-640 pages, without its widget: four states (0
    compare off, 1 held while off, 2 compare on, 3 held while on), a short click that toggles
    compare, and a hold of one to two seconds with compare off that stores the edits into the
    selected preset (hold-store), after which the button blinks for 1.8 s.

    Time comes from the program's clock (Clock::nowMs), so tests step it by hand. The page
    feeds it the button's presses, its 50 ms and 300 ms ticks and the device's compare value,
    and carries out what it answers. */
class CompareHold
{
public:
    enum State
    {
        Off = 0,
        HeldOff = 1,
        On = 2,
        HeldOn = 3
    };

    static constexpr juce::int64 HoldStoreAfterMs = 1000;
    static constexpr juce::int64 HoldStoreBeforeMs = 2000;
    static constexpr juce::int64 BlinkMs = 1800;

    /** The button went down or up. */
    void buttonDown (juce::int64 nowMs);
    void buttonUp();
    bool isDown() const { return mPressedAt.has_value(); }

    /** The 50 ms tick, at its end: while the button is held. True when the hold-store is due
        now: the page sends it, then compare off. */
    bool heldTick (bool compareOn, juce::int64 nowMs);

    /** The 300 ms tick: the blink after a hold-store, then the decay of a held state once the
        pointer has left the button. */
    void blinkTick (bool hoveredOrDown, juce::int64 nowMs);

    /** The device's compare value on each 50 ms tick: states 0 and 2 follow it. */
    void followDevice (bool compareOn);

    /** A click (the button released over itself). False while a hold-store is in its blink:
        the release that ends a hold must not toggle compare. */
    bool clickToggles() const { return ! mHoldStoredAt.has_value(); }

    /** The button's own click moved the state (0 or 1 to 2, else 0). */
    void clicked() { mState = (mState == Off || mState == HeldOff) ? On : Off; }

    int getState() const { return mState; }
    bool isHoldStoreBlinking() const { return mHoldStoredAt.has_value(); }

private:
    int mState = Off;
    std::optional<juce::int64> mPressedAt;
    std::optional<juce::int64> mHoldStoredAt;
};
