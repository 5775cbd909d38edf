/*
 * Holds the page's geometry as one constant table of named rectangles and answers lookups into it.
 * Each entry gives x, y, width and height in page coordinates, plus the kind of thing placed
 * there. The three rectangle lookups all end in the same search by name: the source button and
 * arrow functions first turn an index into a component name, then pass it on. Nothing changes the
 * table after it is built, so lookups share no mutable state and may come in any order. The table
 * is filled during static initialisation, so code that runs in another unit's static initialisers
 * must not rely on it.
 */
#include "PelloLayout.h"

namespace PelloLayout
{
namespace
{
    // One entry per line: scripts/pictures/families/pello_page.py reads these lines.
    const std::vector<Item> items {
        // Title band: logo, presets, page buttons.
        { "Orlo Logo", { 0, 0, 126, 33 }, Kind::picture },
        { "Preset Target Button", { 176, 13, 56, 13 }, Kind::control },
        { "Preset Combo Box", { 238, 10, 226, 18 }, Kind::control },
        { "Preset Folder Button", { 468, 14, 20, 11 }, Kind::control },
        { "Save Button", { 494, 13, 56, 13 }, Kind::control },
        { "Memory Button", { 580, 13, 55, 12 }, Kind::control },
        { "Memory Presets Button", { 640, 13, 55, 12 }, Kind::control },
        { "Setup Button", { 700, 13, 55, 12 }, Kind::control },

        // Power amp.
        { "Power Amp Panel", { 6, 44, 184, 152 }, Kind::panel },
        { "Power Amp OnOff", { 166, 47, 18, 11 }, Kind::control },
        { "Arrow 0", { 16, 62, 12, 16 }, Kind::control },
        { "Power Amp Models", { 30, 62, 136, 16 }, Kind::control },
        { "Arrow 1", { 168, 62, 12, 16 }, Kind::control },
        { "Power Amp Picture", { 16, 86, 57, 36 }, Kind::picture },
        { "pwAmpMenuComponent", { 14, 84, 61, 40 }, Kind::catcher },
        { "Power Amp Pentode Switch", { 90, 88, 9, 23 }, Kind::control },
        { "Pentode Indicator", { 158, 86, 22, 27 }, Kind::picture },
        { "power amp volume", { 18, 134, 44, 52 }, Kind::control },
        { "Power Amp Presence", { 76, 134, 44, 52 }, Kind::control },
        { "Power Amp Depth", { 134, 134, 44, 52 }, Kind::control },

        // Equaliser.
        { "EQ Panel", { 6, 202, 184, 142 }, Kind::panel },
        { "EQ OnOff", { 166, 205, 18, 11 }, Kind::control },
        { "Guitar Bass EQ Switch", { 81, 221, 23, 9 }, Kind::control },
        { "EQ Gain 1", { 10, 234, 32, 42 }, Kind::control },
        { "EQ Gain 2", { 45, 234, 32, 42 }, Kind::control },
        { "EQ Gain 3", { 80, 234, 32, 42 }, Kind::control },
        { "EQ Gain 4", { 115, 234, 32, 42 }, Kind::control },
        { "EQ Gain 5", { 150, 234, 32, 42 }, Kind::control },
        { "EQ Picture", { 6, 268, 184, 72 }, Kind::picture },

        // Cabinet source strip (drawn by the page) and the cabinet list above the positioner.
        { "Source Strip", { 195, 53, 95, 282 }, Kind::picture },
        { "Mixing OnOff", { 266, 57, 18, 11 }, Kind::control },
        { "Guitar Select", { 201, 77, 28, 8 }, Kind::control },
        { "Bass Select", { 231, 77, 22, 8 }, Kind::control },
        { "User Select", { 259, 77, 22, 8 }, Kind::control },
        { "User0 Select", { 229, 91, 12, 8 }, Kind::control },
        { "User1 Select", { 243, 91, 12, 8 }, Kind::control },
        { "User2 Select", { 257, 91, 12, 8 }, Kind::control },
        { "User3 Select", { 271, 91, 12, 8 }, Kind::control },
        { "Cabinet Picture", { 212, 182, 60, 72 }, Kind::picture },
        { "User Impulse Picture", { 216, 188, 53, 60 }, Kind::picture },
        { "cabMenuComponent", { 199, 146, 87, 185 }, Kind::catcher },
        { "Cabinet Row Panel", { 296, 44, 294, 46 }, Kind::panel },
        { "Arrow 2", { 298, 64, 12, 16 }, Kind::control },
        { "Cab Box", { 312, 64, 262, 16 }, Kind::control },
        { "Arrow 3", { 576, 64, 12, 16 }, Kind::control },

        // Positioner, with the texts the page writes over it for user sources.
        { "Positioner Frame", { 308, 92, 270, 178 }, Kind::panel },
        { "Mic Positioner", { 312, 95, 262, 171 }, Kind::control },
        { "Entry Text", { 312, 177, 260, 100 }, Kind::area },
        { "Cabinet Repaint", { 195, 146, 95, 189 }, Kind::area },

        // Quick preview and the cabinet's front or back.
        { "Preview Panel", { 296, 272, 294, 72 }, Kind::panel },
        { "Preview Switch", { 322, 298, 23, 9 }, Kind::control },
        { "User Folder Button", { 372, 297, 20, 11 }, Kind::control },
        { "Preview Send Button", { 414, 296, 30, 13 }, Kind::control },
        { "FrontBack Switch", { 500, 288, 9, 23 }, Kind::control },

        // Microphone.
        { "Mic Panel", { 594, 44, 177, 128 }, Kind::panel },
        { "Arrow 4", { 600, 62, 12, 16 }, Kind::control },
        { "Mic Box", { 614, 62, 137, 16 }, Kind::control },
        { "Arrow 5", { 753, 62, 12, 16 }, Kind::control },
        { "Mic Picture", { 604, 88, 62, 70 }, Kind::picture },
        { "micMenuComponent", { 602, 86, 66, 74 }, Kind::catcher },
        { "Distance Slider", { 674, 90, 44, 52 }, Kind::control },
        { "Center Slider", { 720, 90, 44, 52 }, Kind::control },

        // Output levels and meters.
        { "Output Panel", { 594, 178, 177, 166 }, Kind::panel },
        { "Input Meter", { 604, 204, 28, 108 }, Kind::control },
        { "Output Meter", { 638, 204, 28, 108 }, Kind::control },
        { "output volume", { 676, 198, 44, 52 }, Kind::control },
        { "setup output volume", { 722, 198, 44, 52 }, Kind::control },
        { "Mute", { 733, 270, 22, 15 }, Kind::control },

        // Veils, laid over their section while it does not apply.
        { "Power Amp Veil", { 6, 60, 184, 136 }, Kind::veil },
        { "Pentode Veil", { 86, 84, 98, 32 }, Kind::veil },
        { "Mic Veil", { 594, 60, 177, 112 }, Kind::veil },
        { "EQ Veil", { 6, 218, 184, 126 }, Kind::veil },

        // The save dialog opens here, over the power amp.
        { "Save Dialog", { 41, 41, 90, 111 }, Kind::area },
    };

    // The position in this array is the source index, so the order matters: 0 and 1 are the guitar
    // and bass buttons, 2 to 5 the four numbered user buttons, and 6 the general user button. Each
    // string must match a table name exactly, and the number of entries must agree with
    // PelloComponent::SourceCount, which is 7.
    constexpr const char* sourceButtons[] { "Guitar Select", "Bass Select", "User0 Select", "User1 Select", "User2 Select", "User3 Select", "User Select" };
} // namespace

// Hands out the table itself, not a copy, so the reference stays valid while the program runs and
// iteration follows the order of the entries above.
const std::vector<Item>& getItems()
{
    return items;
}

// Searches from the top and returns the first match, so a second entry with the same name would
// never be found. The comparison is case-sensitive: "output volume" is found, "Output Volume" is
// not.
juce::Rectangle<int> get (const juce::String& name)
{
    for (const auto& item : items)
        if (name == item.mName)
            return item.mBounds;

    // Stops only in debug builds; a release build goes straight on to the empty rectangle, so a
    // misspelt name shows up there as a component without size.
    jassertfalse;
    return {};
}

// For example, 5 gives "User3 Select" at { 271, 91, 12, 8 } and 6 gives "User Select" at { 259,
// 77, 22, 8 }.
juce::Rectangle<int> getSourceButton (int cabType)
{
    // The check must come before the array access, which has no bounds check of its own. An index
    // outside the array gives an empty rectangle without an assertion, unlike an unknown name.
    if (cabType < 0 || cabType >= (int) std::size (sourceButtons))
        return {};

    return get (sourceButtons[cabType]);
}

// Builds the name from the index, so the table's arrow entries must keep the form "Arrow " plus a
// digit. For example, 3 becomes "Arrow 3" at { 576, 64, 12, 16 }, just right of the cabinet list,
// which ends at x = 312 + 262 = 574.
juce::Rectangle<int> getArrow (int index)
{
    // The limit 5 matches the last arrow in the table; a new arrow needs both an entry and a
    // higher limit. Without this check, an index such as 6 would reach the name search and assert.
    if (index < 0 || index > 5)
        return {};

    return get ("Arrow " + juce::String (index));
}
} // namespace PelloLayout
