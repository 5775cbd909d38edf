#pragma once

#include <juce_core/juce_core.h>

/** The eight buttons of each channel strip, in their order on the strip. */
enum class KS640StripKind
{
    Mute,
    Solo,
    Amp,
    Miking,
    LowCut,
    Eq,
    Exciter,
    Compressor
};

constexpr int KS640StripKindCount = 8;

/** A row and a page value for the channel's row of a strip button. */
struct KS640StripEdit
{
    int mRow = -1;
    float mValue = 0.0f;
};

/** What the channel strips' buttons stand for. Each button but solo switches a section of its
    own channel; "EQ A" and "EQ B" switch the channel's equaliser on and off, keeping its
    guitar or bass mode, and follow it like the other buttons. */
namespace KS640Strip
{
/** "Mute A", "Solo B", ...: the kind's component name for channel 0 (A) or 1 (B). */
juce::String getComponentName (KS640StripKind kind, int channel);

/** The short name the layout uses: "Mute", "Solo", "Amp", "Miking", "LC", "EQ", "Exc", "Comp". */
juce::String getKindName (KS640StripKind kind);

/** The channel row a button shows (the equaliser's on/off for EQ); -1 for solo. */
int getRow (KS640StripKind kind);

/** The edit a click makes: the section's switch row with the button's state, or for EQ the
    mode row with eqMode (the channel's guitar or bass mode) when switched on and the on/off
    row with 0 when switched off. Not for solo. */
KS640StripEdit getEdit (KS640StripKind kind, bool on, float eqMode);

/** The solo command's value for a solo button of channel 0 (A) or 1 (B) switched on or off;
    it is also the solo state the page records. */
int getSoloValue (int channel, bool on);

/** Whether a channel's solo button shows lit for a solo state (0 none, 1 A, anything else B). */
bool isSoloLit (int channel, int soloState);
} // namespace KS640Strip
