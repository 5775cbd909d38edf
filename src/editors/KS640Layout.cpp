/*
 * Builds one table of named page rectangles and answers every lookup from it. A fixed list is
 * written out by hand, then a loop appends the buttons of both channel strips, taking their names
 * from KS640Strip. The table is made on the first call of getItems and kept. get searches it by
 * exact name, getForChannel adds the channel's letter and goes through get, and getChannelAt tests
 * the two zones found that way. A name is therefore the sole link between a caller and its place,
 * so renaming an entry means changing its callers too.
 */
#include "KS640Layout.h"
#include "KS640Strip.h"

namespace KS640Layout
{
namespace
{
    // The levels panel stacks its knobs at y 198, 248 and 298, exactly one KnobHeight apart, so a
    // taller knob would overlap the one below it.
    constexpr int KnobWidth = 40, KnobHeight = 50;
    constexpr int SwitchWidth = 18, SwitchHeight = 11; // section on/off switches
    constexpr int LeverWidth = 9, LeverHeight = 23; // character and front/back switches
    constexpr int ButtonWidth = 56, ButtonHeight = 13; // preset target and save
    constexpr int PageButtonWidth = 55, PageButtonHeight = 12;
    constexpr int FolderWidth = 20, FolderHeight = 11;
    constexpr int ArrowSize = 14;
    // The pitch is the button width plus a gap of 3. Eight buttons run from x 178 to 178 + 7 * 33
    // + 30 = 439, which stays inside channel A's zone, whose last column is 448.
    constexpr int StripButtonWidth = 30, StripButtonHeight = 14, StripButtonPitch = 33;
    constexpr int StripButtonX = 178, StripButtonY = 377;
    // This moves the strip buttons alone. The frames, zones and labels of channel B are written
    // out in the table with the same distance (zone A at x 51, zone B at 501), so a change here
    // has to be repeated there.
    constexpr int ChannelOffset = 450; // channel B's strip lies this far right of channel A's

    // x and y are the top left corner, so knob (14, 138) covers x 14 to 53 and y 138 to 187.
    juce::Rectangle<int> knob (int x, int y) { return { x, y, KnobWidth, KnobHeight }; }
    juce::Rectangle<int> onOff (int x, int y) { return { x, y, SwitchWidth, SwitchHeight }; }

    // Returns the fixed entries followed by the generated strip buttons. It runs once, from
    // getItems, so nothing here may depend on state that changes while the program runs.
    std::vector<Item> makeItems()
    {
        // Each entry is a name, then x, y, width and height in page pixels. Names must stay
        // unique, because get returns the first match and a second entry of the same name would
        // never be found. A name starting with "Knob " also makes isKnob true. In the levels panel
        // channel B's items lie 98 to the right of channel A's, not ChannelOffset, and each cover
        // reaches 2 pixels beyond its second output knob on every side.
        std::vector<Item> items {
            // The top band
            { "Preset Target", { 150, 16, ButtonWidth, ButtonHeight } },
            { "Preset Combo", { 212, 12, 200, 20 } },
            { "Preset Folder", { 418, 17, FolderWidth, FolderHeight } },
            { "Save", { 446, 16, ButtonWidth, ButtonHeight } },
            { "Memory", { 520, 16, PageButtonWidth, PageButtonHeight } },
            { "Presets", { 580, 16, PageButtonWidth, PageButtonHeight } },
            { "Setup", { 640, 16, PageButtonWidth, PageButtonHeight } },
            { "User Folder", { 700, 17, FolderWidth, FolderHeight } },
            { "Compare", { 730, 6, 109, 33 } },
            { "Routing", { 852, 4, 88, 37 } }, // the setup page's 147 x 46 pictures at 0.6 x 0.8

            // Power amp
            { "Panel Power Amp", { 6, 48, 114, 310 } },
            { "Power Amp OnOff", onOff (96, 51) },
            { "Power Amp Models", { 12, 70, 102, 18 } },
            { "Arrow Amp Previous", { 12, 96, ArrowSize, ArrowSize } },
            { "Arrow Amp Next", { 100, 96, ArrowSize, ArrowSize } },
            { "Power Amp Picture", { 34, 92, 57, 36 } },
            { "Knob Volume", knob (14, 138) },
            { "Knob Presence", knob (66, 138) },
            { "Knob Depth", knob (14, 206) },
            { "Character Picture", { 66, 212, 44, 27 } },
            { "Character Switch", { 84, 214, LeverWidth, LeverHeight } },
            { "Mute", { 52, 300, 22, 15 } },
            { "Veil Power Amp", { 8, 132, 110, 120 } },
            { "Veil Presence", knob (66, 138) },

            // Cabinet and microphone
            { "Panel Cabinet", { 124, 48, 398, 310 } },
            { "Mixing OnOff", onOff (498, 51) },
            { "Source Panel", { 130, 68, 95, 282 } },
            { "Guitar Select", { 136, 76, 28, 8 } },
            { "Bass Select", { 167, 76, 22, 8 } },
            { "User Select", { 193, 76, 22, 8 } },
            { "Cabinet Picture", { 147, 100, 61, 72 } },
            { "User Impulse Picture", { 151, 106, 53, 60 } },
            { "Microphone Picture", { 146, 200, 62, 70 } },
            { "Cab Box", { 250, 70, 250, 18 } },
            { "Arrow Cab Previous", { 234, 72, ArrowSize, ArrowSize } },
            { "Arrow Cab Next", { 502, 72, ArrowSize, ArrowSize } },
            { "Mic Box", { 250, 92, 250, 18 } },
            { "Arrow Mic Previous", { 234, 94, ArrowSize, ArrowSize } },
            { "Arrow Mic Next", { 502, 94, ArrowSize, ArrowSize } },
            { "Positioner", { 244, 114, 262, 171 } },
            { "Knob Distance", knob (234, 294) },
            { "Knob Center", knob (278, 294) },
            { "FrontBack Picture", { 321, 304, 44, 27 } },
            { "FrontBack Switch", { 339, 306, LeverWidth, LeverHeight } },
            { "Knob Selvo", knob (370, 294) },
            { "Knob Overload", knob (414, 294) },
            { "Knob DryWet", knob (458, 294) },
            { "Veil Mixing", { 230, 290, 288, 62 } },

            // Effects: low cut and equaliser above, exciter and compressor below
            { "Panel Effects", { 526, 48, 218, 310 } },
            { "Effects OnOff", onOff (720, 51) },
            { "Panel Low Cut", { 530, 66, 62, 140 } },
            { "LowCut OnOff", onOff (570, 69) },
            { "Knob LowCut Freq", knob (541, 110) },
            { "Panel EQ", { 596, 66, 144, 140 } },
            { "EQ OnOff", onOff (718, 69) },
            { "EQ Mode Switch", { 640, 69, 23, 9 } },
            { "EQ Picture", { 596, 66, 144, 140 } },
            { "Knob EQ 1", knob (600, 88) },
            { "Knob EQ 2", knob (646, 88) },
            { "Knob EQ 3", knob (692, 88) },
            { "Knob EQ 4", knob (623, 148) },
            { "Knob EQ 5", knob (669, 148) },
            { "Panel Exciter", { 530, 210, 62, 144 } },
            { "Exciter OnOff", onOff (570, 213) },
            { "Knob Exciter Gain", knob (541, 232) },
            { "Knob Exciter Freq", knob (541, 294) },
            { "Panel Compressor", { 596, 210, 144, 144 } },
            { "Comp OnOff", onOff (718, 213) },
            { "Knob Threshold", knob (598, 230) },
            { "Knob Ratio", knob (638, 230) },
            { "Knob Attack", knob (678, 230) },
            { "Knob Release", knob (610, 292) },
            { "Knob MakeUp", knob (656, 292) },
            { "Gain Reduction Meter", { 722, 238, 14, 105 } },
            { "Veil Low Cut", { 530, 82, 62, 124 } },
            { "Veil EQ", { 596, 82, 144, 124 } },
            { "Veil Exciter", { 530, 226, 62, 128 } },
            { "Veil Compressor", { 596, 226, 144, 128 } },
            { "Veil Effects Upper", { 528, 64, 214, 144 } },
            { "Veil Effects Lower", { 528, 208, 214, 148 } },

            // Levels of both channels: meters above, input, output and second output below
            { "Panel Levels", { 748, 48, 196, 310 } },
            { "Meter Input A", { 756, 84, 28, 108 } },
            { "Meter Output A", { 788, 84, 28, 108 } },
            { "Meter Input B", { 854, 84, 28, 108 } },
            { "Meter Output B", { 886, 84, 28, 108 } },
            { "Knob Input A", knob (760, 198) },
            { "Knob Output A", knob (760, 248) },
            { "Knob Output 2 A", knob (760, 298) },
            { "Knob Input B", knob (858, 198) },
            { "Knob Output B", knob (858, 248) },
            { "Knob Output 2 B", knob (858, 298) },
            { "Unit A", { 804, 318, 18, 9 } },
            { "Unit B", { 902, 318, 18, 9 } },
            { "Cover A", { 758, 296, 44, 54 } },
            { "Cover B", { 856, 296, 44, 54 } },

            // The channel strips along the bottom, the link switch between them
            { "Frame A", { 50, 366, 399, 36 } },
            { "Frame B", { 500, 366, 399, 36 } },
            { "Zone A", { 51, 367, 398, 35 } }, // a press here edits channel A (x 51..448, y 367..401)
            { "Zone B", { 501, 367, 398, 35 } },
            { "Cab Label A", { 76, 370, 96, 13 } },
            { "Mic Label A", { 76, 385, 96, 13 } },
            { "Cab Label B", { 526, 370, 96, 13 } },
            { "Mic Label B", { 526, 385, 96, 13 } },
            { "Link Switch", { 457, 374, 36, 20 } },
        };

        // Each strip: eight buttons, e.g. "Channel Solo A".
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < KS640StripKindCount; ++i)
                items.push_back ({ "Channel " + KS640Strip::getComponentName ((KS640StripKind) i, channel),
                                   { StripButtonX + channel * ChannelOffset + i * StripButtonPitch, StripButtonY, StripButtonWidth, StripButtonHeight } });

        // The loop above relies on the enum order for the position of a button. For example
        // "Channel Solo B" has channel 1 and i 1, so its x is 178 + 450 + 33 = 661 and its y is
        // 377.
        return items;
    }
} // namespace

// The returned reference stays valid until the program ends, so callers can keep it or pointers to
// its items.
const std::vector<Item>& getItems()
{
    // A local static is initialised on the first call, even if several threads arrive together,
    // and later calls reuse it.
    static const std::vector<Item> items = makeItems();
    return items;
}

// The comparison is exact and case-sensitive, and the rectangle is returned by value.
juce::Rectangle<int> get (const juce::String& name)
{
    // A linear search is enough for a table of this size, but it compares strings on each call, so
    // a result needed repeatedly is better kept by the caller.
    for (const auto& item : getItems())
        if (name == item.mName)
            return item.mBounds;

    // The assertion stops in debug builds only. A release build goes on with the empty rectangle,
    // which gives a component no size and so leaves it invisible.
    jassertfalse;
    return {};
}

juce::Rectangle<int> getForChannel (const juce::String& name, int channel)
{
    // Any channel other than 0 is taken as B. The name is passed without its letter: "Zone" and 1
    // look up "Zone B".
    return get (name + (channel == 0 ? " A" : " B"));
}

int getChannelAt (juce::Point<int> position)
{
    // The zones do not overlap, so the order of the test does not matter. Rectangle::contains
    // leaves out the right and bottom edges: x 448 is still in zone A, x 449 is not.
    for (int channel = 0; channel < 2; ++channel)
        if (getForChannel ("Zone", channel).contains (position))
            return channel;
    // The gap from x 449 to 500, where the link switch sits, belongs to neither channel.
    return -1;
}

bool isKnob (const juce::String& name)
{
    // The trailing space is part of the test, so a name such as "Knobs" would not count.
    return name.startsWith ("Knob ");
}
} // namespace KS640Layout
