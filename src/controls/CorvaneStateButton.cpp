/*
 * Packs the valid pictures at construction, then paints the one whose index equals the state.
 * Clicks move the state through setState, which also asks for the repaint.
 */
#include "CorvaneStateButton.h"

namespace
{
constexpr int comparedState = 2;
} // namespace

CorvaneStateButton::CorvaneStateButton (const juce::Image* images)
    : juce::Button ("Compare")
{
    for (int i = 0; images != nullptr && i < MaximumImages; ++i)
        if (images[i].isValid())
            mImages[(size_t) mImageCount++] = images[i];

    // With a single picture, paintButton uses slot 0 whatever the state is, so state 2 still shows
    // it.
    mMultiImage = mImageCount > 1;
}

void CorvaneStateButton::setState (int state)
{
    mState = state;
    repaint();
}

void CorvaneStateButton::clicked()
{
    setState (mState == 0 || mState == 1 ? comparedState : 0);
}

void CorvaneStateButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto slot = mMultiImage ? mState : 0;

    // A state outside the four slots has no picture.
    if (slot < 0 || slot >= MaximumImages)
        return;

    const auto& image = mImages[(size_t) slot];

    if (image.isValid())
        g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}
