/*
 * Tracks the compare button's hold and blink from timestamps passed in by the caller. buttonDown
 * and buttonUp only record the press; heldTick decides from its age whether a store is due,
 * blinkTick animates and lets held states decay, and followDevice applies the device's value
 * outside the held states.
 */
#include "CompareHold.h"

void CompareHold::buttonDown (juce::int64 nowMs)
{
    mPressedAt = nowMs;
}

void CompareHold::buttonUp()
{
    mPressedAt.reset();
}

bool CompareHold::heldTick (bool compareOn, juce::int64 nowMs)
{
    if (! mPressedAt.has_value())
        return false;

    if (compareOn)
    {
        mState = HeldOn;
        return false;
    }

    const auto heldMs = nowMs - *mPressedAt;
    if (heldMs < HoldStoreAfterMs)
    {
        mState = HeldOff;
        mHoldStoredAt.reset();
        return false;
    }

    // Ticks at 950 and 1000 ms give HeldOff, then true; the stored time blocks a second true
    // within the same press.
    if (! mHoldStoredAt.has_value() && heldMs < HoldStoreBeforeMs)
    {
        mState = Off;
        mHoldStoredAt = nowMs;
        return true;
    }

    return false;
}

void CompareHold::blinkTick (bool hoveredOrDown, juce::int64 nowMs)
{
    if (mHoldStoredAt.has_value())
    {
        if (nowMs - *mHoldStoredAt >= BlinkMs)
        {
            mState = Off;
            // The hold is over once its blink is and the button is up, so compare clicks work
            // again even when compare was switched on meanwhile.
            if (! mPressedAt.has_value())
                mHoldStoredAt.reset();
        }
        else
        {
            mState = mState == Off ? On : Off;
        }
    }

    if (hoveredOrDown)
        return;

    if (mState == HeldOff)
        mState = Off;
    else if (mState == HeldOn)
        mState = On;
}

void CompareHold::followDevice (bool compareOn)
{
    const int target = compareOn ? On : Off;
    if (mState != target && (mState == Off || mState == On))
        mState = target;
}
