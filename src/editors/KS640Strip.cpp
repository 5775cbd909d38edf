#include "KS640Strip.h"
#include "KS640ChannelRouting.h"

namespace KS640Strip
{
namespace
{
    struct KindEntry
    {
        const char* mName;
        int mRow;
    };

    constexpr KindEntry kinds[KS640StripKindCount] = {
        { "Mute", KS640Rows::Mute },
        { "Solo", -1 },
        { "Amp", KS640Rows::PowerAmpOnOff },
        { "Miking", KS640Rows::MixingOnOff },
        { "LC", KS640Rows::LowCutOnOff },
        { "EQ", KS640Rows::EqOnOff },
        { "Exc", KS640Rows::ExciterOnOff },
        { "Comp", KS640Rows::CompressorOnOff },
    };

    const KindEntry& entryOf (KS640StripKind kind) { return kinds[juce::jlimit (0, KS640StripKindCount - 1, (int) kind)]; }
} // namespace

juce::String getKindName (KS640StripKind kind) { return entryOf (kind).mName; }

juce::String getComponentName (KS640StripKind kind, int channel)
{
    return getKindName (kind) + (channel == 0 ? " A" : " B");
}

int getRow (KS640StripKind kind) { return entryOf (kind).mRow; }

KS640StripEdit getEdit (KS640StripKind kind, bool on, float eqMode)
{
    if (kind == KS640StripKind::Eq)
        return on ? KS640StripEdit { KS640Rows::EqMode, eqMode } : KS640StripEdit { KS640Rows::EqOnOff, 0.0f };
    return { getRow (kind), on ? 1.0f : 0.0f };
}

int getSoloValue (int channel, bool on)
{
    return on ? (channel == 0 ? 1 : 2) : 0;
}

bool isSoloLit (int channel, int soloState)
{
    if (soloState == 0)
        return false;
    return channel == 0 ? soloState == 1 : soloState != 1;
}
} // namespace KS640Strip
