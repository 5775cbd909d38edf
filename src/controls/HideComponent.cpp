/*
 * Fills its whole area with one colour, whose own alpha is replaced by the given one, with barely
 * rounded corners.
 */
#include "HideComponent.h"

namespace
{
constexpr float veilCornerSize = 0.5f;
} // namespace

HideComponent::HideComponent (juce::Colour colour, float alpha)
    : mAlpha (alpha),
      mColour (colour)
{
}

void HideComponent::paint (juce::Graphics& g)
{
    g.setColour (mColour.withAlpha (mAlpha));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), veilCornerSize);
}
