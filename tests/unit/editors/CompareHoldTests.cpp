/*
 * Drives a CompareHold through presses, releases and simulated time, and checks when a click
 * toggles compare, when a hold stores, and how the shown state blinks and settles. ButtonRun keeps
 * the clock and the compare switch; its pass method makes the timer calls in 50 ms steps. No real
 * time passes, so the outcome depends on the millisecond spans alone.
 */
#include "editors/CompareHold.h"
#include <gtest/gtest.h>

namespace
{
constexpr juce::int64 Tick = 50;
constexpr juce::int64 BlinkTick = 300;

/** Runs the page's two timers over a span of time, as the page does, and counts hold-stores. */
struct ButtonRun
{
    CompareHold mCompare;
    juce::int64 mNow = 10000;
    bool mCompareOn = false;
    int mHoldStores = 0;
    int mToggles = 0;
    std::vector<int> mBlinkStates;

    void press() { mCompare.buttonDown (mNow); }

    // The button goes up before clickToggles is asked, as that answer decides whether this release
    // counts. After a hold that stored it is false, and compare stays as it is.
    void release()
    {
        mCompare.buttonUp();
        if (mCompare.clickToggles())
        {
            mCompare.clicked();
            mCompareOn = ! mCompareOn;
            ++mToggles;
        }
    }

    void pass (juce::int64 ms, bool hovered = false)
    {
        for (juce::int64 end = mNow + ms; mNow < end;)
        {
            mNow += Tick;
            mCompare.followDevice (mCompareOn);
            if (mCompare.heldTick (mCompareOn, mNow))
            {
                ++mHoldStores;
                mCompareOn = false;
            }
            // The clock starts at 10000, so the first blink tick falls at 10200 and then on every
            // sixth step.
            if (mNow % BlinkTick == 0)
            {
                mCompare.blinkTick (hovered || mCompare.isDown(), mNow);
                mBlinkStates.push_back (mCompare.getState());
            }
        }
    }
};
} // namespace

TEST (CompareHold, AShortClickTurnsCompareOn)
{
    ButtonRun run;
    run.press();
    run.pass (300);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::HeldOff);
    run.release();
    // This ends at 10400, before the blink tick at 10500, so the On state must come without the
    // blink timer's help.
    run.pass (100);

    EXPECT_EQ (run.mToggles, 1);
    EXPECT_EQ (run.mHoldStores, 0);
    EXPECT_TRUE (run.mCompareOn);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::On);
}

TEST (CompareHold, AHoldStoresOnceBlinksAndEnds)
{
    ButtonRun run;
    run.press();
    run.pass (1500);
    EXPECT_EQ (run.mHoldStores, 1);
    run.release();
    EXPECT_EQ (run.mToggles, 0) << "the release that ends a hold does not toggle compare";

    // Drops the states seen during the hold, so the On found below belongs to the blinking after
    // the release.
    run.mBlinkStates.clear();
    run.pass (2400);
    EXPECT_EQ (run.mHoldStores, 1);
    EXPECT_FALSE (run.mCompareOn);
    EXPECT_NE (std::find (run.mBlinkStates.begin(), run.mBlinkStates.end(), (int) CompareHold::On), run.mBlinkStates.end()) << "it blinks";
    EXPECT_EQ (run.mCompare.getState(), CompareHold::Off);
    EXPECT_FALSE (run.mCompare.isHoldStoreBlinking());

    // The hold is over: a short click toggles again.
    run.press();
    run.pass (100);
    run.release();
    EXPECT_EQ (run.mToggles, 1);
}

TEST (CompareHold, HeldWithCompareOnShowsHeldAndStoresNothing)
{
    ButtonRun run;
    // Set directly, as if compare had been switched on at the device, without a click.
    run.mCompareOn = true;
    run.pass (100);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::On);
    run.press();
    run.pass (1500);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::HeldOn);
    EXPECT_EQ (run.mHoldStores, 0);
    run.release();
    EXPECT_FALSE (run.mCompareOn);
}

TEST (CompareHold, AHeldStateDecaysOnlyOnceThePointerLeaves)
{
    ButtonRun run;
    run.press();
    run.pass (100);
    run.mCompare.buttonUp(); // dragged off the button and released: no click
    // Blink ticks at 10200 and 10500 see the pointer still over the button and keep the state.
    // Those at 10800 and 11100 see it gone.
    run.pass (600, true);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::HeldOff);
    run.pass (600, false);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::Off);
}

TEST (CompareHold, CompareSwitchedOnAtTheDeviceDuringTheBlinkDoesNotLockTheButton)
{
    ButtonRun run;
    run.press();
    run.pass (1200);
    run.release();
    run.mCompareOn = true; // the user presses compare on the unit
    run.pass (2400);
    EXPECT_EQ (run.mCompare.getState(), CompareHold::On);
    run.press();
    run.pass (100);
    run.release();
    EXPECT_FALSE (run.mCompareOn) << "a click after the blink switches compare off";
}
