/*
 * Translates strip buttons into names, device rows and values. Rows come from the KS640 table of
 * SidedRows, while solo has no row and goes through getSoloValue and isSoloLit instead.
 */
#include "KS640Strip.h"
#include "SidedRows.h"

namespace KS640Strip
{
namespace
{
    // Indexed by the enum value, so the order must match KS640StripKind.
    const char* const kindNames[KS640StripKindCount] = { "Mute", "Solo", "Amp", "Miking", "LC", "EQ", "Exc", "Comp" };

    int indexOf (KS640StripKind kind) { return juce::jlimit (0, KS640StripKindCount - 1, (int) kind); }

    const SidedRows& rows() { return SidedRows::forModel (DeviceModel::KS640); }
} // namespace

juce::String getKindName (KS640StripKind kind) { return kindNames[indexOf (kind)]; }

juce::String getComponentName (KS640StripKind kind, int channel)
{
    return getKindName (kind) + (channel == 0 ? " A" : " B");
}

int getRow (KS640StripKind kind)
{
    switch (kind)
    {
        case KS640StripKind::Mute:
            return rows().mMute;
        case KS640StripKind::Amp:
            return rows().mPowerAmpSwitch;
        case KS640StripKind::Miking:
            return rows().mMixingSwitch;
        case KS640StripKind::LowCut:
            return rows().mLowCutSwitch;
        case KS640StripKind::Eq:
            return rows().mEqSwitch;
        case KS640StripKind::Exciter:
            return rows().mExciterSwitch;
        case KS640StripKind::Compressor:
            return rows().mCompressorSwitch;
        case KS640StripKind::Solo:
            break;
    }
    // Solo ends here, so callers must handle it before using the row.
    return -1;
}

KS640StripEdit getEdit (KS640StripKind kind, bool on, float eqMode)
{
    // Switching on writes the mode row, so guitar or bass is kept; switching off writes 0 to the
    // switch row.
    if (kind == KS640StripKind::Eq)
        return on ? KS640StripEdit { rows().mEqMode, eqMode } : KS640StripEdit { rows().mEqSwitch, 0.0f };
    return { getRow (kind), on ? 1.0f : 0.0f };
}

int getSoloValue (int channel, bool on)
{
    // Off gives 0 for either channel, so no solo remains.
    return on ? (channel == 0 ? 1 : 2) : 0;
}

bool isSoloLit (int channel, int soloState)
{
    if (soloState == 0)
        return false;
    return channel == 0 ? soloState == 1 : soloState != 1;
}
} // namespace KS640Strip
