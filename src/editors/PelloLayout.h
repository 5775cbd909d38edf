#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

/** Where everything of the Pello and Orlo editor page goes: one table of named rectangles,
    drawn around by the page's backgrounds (scripts/pictures reads the table from
    PelloLayout.cpp, so keep its entries one per line in their present form).

    Names are the component names of the page. Where two components share a name, the table
    tells them apart: "Preset Target Button" and "Save Button", "Memory Button" and "Setup
    Button", "User3 Select" (source 5) and "User Select" (source 6). */
namespace PelloLayout
{
constexpr int PageWidth = 777;
constexpr int PageHeight = 350;

/** What a rectangle holds: a control takes clicks and never overlaps another control; a
    panel, a picture, a veil, a wheel catcher or an area is drawn or laid over others. */
enum class Kind
{
    panel,
    control,
    picture,
    veil,
    catcher,
    area
};

struct Item
{
    const char* mName;
    juce::Rectangle<int> mBounds;
    Kind mKind;
};

/** Every entry, in drawing order of the page: panels first. */
const std::vector<Item>& getItems();

/** The rectangle of a name in the table; asserts and gives an empty one for an unknown name. */
juce::Rectangle<int> get (const juce::String& name);

/** A cabinet-source button by its source index 0..6. */
juce::Rectangle<int> getSourceButton (int cabType);

/** A stepper by its index 0..5 (power amp, cabinet, microphone; previous, next). */
juce::Rectangle<int> getArrow (int index);

/** The "Quick Preview" words start on this baseline. */
constexpr int QuickPreviewX = 397;
constexpr int QuickPreviewBaseline = 127;
} // namespace PelloLayout
