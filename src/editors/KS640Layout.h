#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

/** Where everything of the KS-640 editor page goes: one table of named rectangles, designed
    with the page's background picture (whose knob seats, panels and markings follow it). The
    page and its tests look places up by name. */
namespace KS640Layout
{
struct Item
{
    juce::String mName;
    juce::Rectangle<int> mBounds;
};

constexpr int PageWidth = 950;
constexpr int PageHeight = 419;

/** Every named rectangle, in drawing order of the designer's sketch. */
const std::vector<Item>& getItems();

/** The rectangle of a name; an empty rectangle (and an assertion) for an unknown name. */
juce::Rectangle<int> get (const juce::String& name);

/** The rectangle of a channel's item: the name with " A" or " B" added (channel 0 or 1). */
juce::Rectangle<int> getForChannel (const juce::String& name, int channel);

/** The channel whose strip holds a point of the page (0 A, 1 B), or -1 outside both. */
int getChannelAt (juce::Point<int> position);

/** Names of the rectangles that hold a knob (rotary slider with its value box). */
bool isKnob (const juce::String& name);
} // namespace KS640Layout
