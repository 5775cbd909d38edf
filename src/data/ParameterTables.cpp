/*
 * Builds the read-only parameter tables, whose array index is the row number used by the stores,
 * the block maps and the image builders, and looks rows up in them. The Pello and HR-310 tables
 * list their rows outright; the KS-640 table is assembled from one channel's rows, used twice, and
 * a set-up tail. Row order has to agree with the maps in ParameterBlockMap.cpp and the row
 * constants in ParameterImages.cpp, and nothing here checks that it does.
 */
#include "ParameterTables.h"
#include "ParameterBlockMap.h"

namespace
{
constexpr ParameterRow makeRow (int id, const char* name, double defaultValue, double minimum, double maximum, double interval, const char* unit)
{
    const double span = maximum - minimum;
    // PwAmp Model, default 4 in a range of 1 to 8, gives 3 / 7, about 0.43. A blank row has a span
    // of 0, and the test keeps it from dividing by zero.
    double normalised = span > 0.0 ? (defaultValue - minimum) / span : 0.0;
    // Simu Mode has default 0 in a range of 1 to 5, which gives -0.25 and is raised to 0.
    normalised = normalised < 0.0 ? 0.0 : (normalised > 1.0 ? 1.0 : normalised);
    // The clamp touches the normalised default alone; the plain default is stored as passed, so
    // Simu Mode keeps its 0.
    return { id, name, static_cast<float> (normalised), defaultValue, minimum, maximum, span, interval, unit };
}

// Handed out by reference for an index outside a table, so it needs static lifetime.
constexpr ParameterRow emptyRow {};

// One channel's rows, each numbered with its own index. Row 0 is a placeholder, since the block
// map returns 0 for a position without a parameter. Inserting or moving a row pulls the later ones
// away from that map and from constants such as cabinet row 7 and equaliser rows 19 and 40. Names
// cannot serve as keys: Comp OnOff stands at rows 28 and 38, Output Vol at 35 and 36.
constexpr std::array<ParameterRow, KS640ChannelRows> ks640ChannelRows {
    makeRow (0, "", 0, 0, 0, 0, ""),
    makeRow (1, "PwAmp OnOff", 0, 0, 1, 1, "bool"),
    makeRow (2, "PwAmp Model", 4, 1, 8, 1, "index"),
    makeRow (3, "PwAmp Volume", 0, 0, 30, 1, "dB"),
    makeRow (4, "PwAmp Presence", 50, 0, 100, 1, "%"),
    makeRow (5, "PwAmp Depth", 50, 0, 100, 1, "%"),
    makeRow (6, "PwAmp Character", 1, 0, 1, 1, "bool"),
    makeRow (7, "Cabinet", 1, 0, 1001, 0.001, "index"),
    makeRow (8, "Microphone", 6, 1, 8, 1, "index"),
    makeRow (9, "Wave0", 1, 0, 127, 1, "index"),
    makeRow (10, "Simu Mode", 0, 1, 5, 1, "index"),
    makeRow (11, "Distance", 0, 0, 100, 1, "%"),
    makeRow (12, "Center", 0, 0, 100, 1, "%"),
    makeRow (13, "FrontBack", 0, 0, 1, 1, "bool"),
    makeRow (14, "Selvo", 0, 0, 127, 1, "%"),
    makeRow (15, "Overload", 0, 0, 127, 1, "%"),
    makeRow (16, "Dry/wet", 100, 0, 127, 1, "%"),
    makeRow (17, "LowCut OnOff", 0, 0, 1, 1, "bool"),
    makeRow (18, "LowCut Freq", 78, 0, 127, 1, "Hz"),
    makeRow (19, "EQ Mode", 0, 0, 2, 1, "index"),
    makeRow (20, "EQ Gain1", 0, -20, 20, 1, "dB"),
    makeRow (21, "EQ Gain2", 0, -20, 20, 1, "dB"),
    makeRow (22, "EQ Gain3", 0, -20, 20, 1, "dB"),
    makeRow (23, "EQ Gain4", 0, -20, 20, 1, "dB"),
    makeRow (24, "EQ Gain5", 0, -20, 20, 1, "dB"),
    makeRow (25, "Exc OnOff", 0, 0, 1, 1, "bool"),
    makeRow (26, "Exc Gain", 0, 0, 127, 1, "%"),
    makeRow (27, "Exc Freq", 0, 0, 127, 1, "kHz"),
    makeRow (28, "Comp OnOff", 0, 0, 1, 1, "bool"),
    makeRow (29, "Comp Threshold", -12, -63, 0, 1, "dB"),
    makeRow (30, "Comp Ratio", 5, 0, 127, 1, ":1"),
    makeRow (31, "Comp Attack", 0, 0, 127, 1, "ms"),
    makeRow (32, "Comp Release", 0, 0, 127, 1, "ms"),
    makeRow (33, "Comp MakeUp", 0, 0, 63, 1, "dB"),
    makeRow (34, "Input Vol", 0, -95, 12, 1, "dB"),
    makeRow (35, "Output Vol", 0, -95, 12, 1, "dB"),
    makeRow (36, "Output Vol", 0, -95, 12, 1, "dB"),
    makeRow (37, "Simu OnOff", 1, 0, 1, 1, "bool"),
    makeRow (38, "Comp OnOff", 1, 0, 1, 1, "bool"),
    makeRow (39, "Mute", 0, 0, 1, 1, "bool"),
    makeRow (40, "EQ", 0, 0, 1, 1, "bool"),
};

// The two channels take rows 0 to 81, so set-up begins at 82.
constexpr int ks640FirstSetupRow = 2 * KS640ChannelRows;

// The numbers start at 0 here and again at SetupPreset, so a number alone does not identify a row.
// The row is 82 plus the index in this list: SetupMidiChannel, index 5, is row 87 and SetupPreset,
// index 12, is row 94.
constexpr std::array<ParameterRow, KS640ParameterCount - ks640FirstSetupRow> ks640SetupRows {
    makeRow (0, "SetupInput", 0, 0, 3, 1, "index"),
    makeRow (1, "SetupRootingIn", 0, 0, 2, 1, "index"),
    makeRow (2, "SetupRootingOut", 0, 0, 2, 1, "index"),
    makeRow (3, "SetupSync", 0, 0, 3, 1, "dB"),
    makeRow (4, "SetupRate", 0, 0, 3, 1, "dB"),
    makeRow (5, "SetupMidiChannel", 16, 0, 16, 1, "index"),
    makeRow (6, "SetupMidiCC OnOff", 0, 0, 1, 1, "bool"),
    makeRow (7, "SetupMidiPC OnOff", 0, 0, 1, 1, "bool"),
    makeRow (8, "SetupBrightness", 0, 0, 100, 1, "%"),
    makeRow (9, "SetupAutoGain", 3, 0, 3, 1, "index"),
    makeRow (10, "SetupLatence", 0, 0, 1, 1, "index"),
    makeRow (11, "SetupGain", 0, 0, 1, 1, "index"),
    makeRow (0, "SetupPreset", 0, 0, 99, 1, "index"),
    makeRow (1, "SetupPresetSource", 0, 0, 99, 1, "index"),
    makeRow (2, "SetupFlagModifPreset", 0, 0, 1, 1, "bool"),
    makeRow (3, "SetupCompare", 0, 0, 1, 1, "bool"),
};

// Channel B repeats channel A's rows with the same device numbers.
constexpr std::array<ParameterRow, KS640ParameterCount> makeKS640Table()
{
    std::array<ParameterRow, KS640ParameterCount> rows {};
    for (int i = 0; i < KS640ChannelRows; ++i)
    {
        // Rows i and i + 41 get the same entry, number included: Cabinet is number 7 at both row 7
        // and row 48, so the number does not tell the channels apart.
        rows[(std::size_t) i] = ks640ChannelRows[(std::size_t) i];
        rows[(std::size_t) (i + KS640ChannelRows)] = ks640ChannelRows[(std::size_t) i];
    }
    // The tail is sized as the table's count less 82, so this loop fills the table exactly to its
    // end.
    for (std::size_t i = 0; i < ks640SetupRows.size(); ++i)
        rows[ks640FirstSetupRow + i] = ks640SetupRows[i];
    return rows;
}
} // namespace

// Rows 0 to 24, as many as PelloBlockSize, are numbered with their own index. From row 25 the
// set-up numbers start at 0 again and leave gaps: SetupPreset is number 3 at row 27,
// SetupMidiChannel number 13 at row 33. Rows 34 to 38 are blank.
const std::array<ParameterRow, PelloParameterCount> PelloParameters {
    makeRow (0, "PwAmp OnOff", 0, 0, 1, 1, "bool"),
    makeRow (1, "PwAmp Model", 4, 1, 8, 1, "index"),
    makeRow (2, "PwAmp Volume", 0, 0, 30, 1, "dB"),
    makeRow (3, "PwAmp Presence", 50, 0, 100, 1, "%"),
    makeRow (4, "PwAmp Depth", 50, 0, 100, 1, "%"),
    makeRow (5, "PwAmp Character", 1, 0, 1, 1, "bool"),
    makeRow (6, "Simu OnOff", 1, 0, 1, 1, "bool"),
    makeRow (7, "Simu Mode", 0, 1, 5, 1, "index"),
    makeRow (8, "Cabinet", 1, 0, 1001, 0.001, "index"),
    makeRow (9, "Wave0", 1, 0, 127, 1, "index"),
    makeRow (10, "Wave1", 1, 0, 127, 1, "index"),
    makeRow (11, "Wave2", 1, 1, 127, 1, "index"),
    makeRow (12, "Wave3", 1, 1, 127, 1, "index"),
    makeRow (13, "Microphone", 6, 1, 8, 1, "index"),
    makeRow (14, "Distance", 0, 0, 100, 1, "%"),
    makeRow (15, "Center", 0, 0, 100, 1, "%"),
    makeRow (16, "FrontBack", 0, 0, 1, 1, "bool"),
    makeRow (17, "EQ OnOff", 0, 0, 1, 1, "bool"),
    makeRow (18, "EQ Mode", 0, 0, 1, 1, "bool"),
    makeRow (19, "EQ Gain1", 0, -20, 20, 1, "dB"),
    makeRow (20, "EQ Gain2", 0, -20, 20, 1, "dB"),
    makeRow (21, "EQ Gain3", 0, -20, 20, 1, "dB"),
    makeRow (22, "EQ Gain4", 0, -20, 20, 1, "dB"),
    makeRow (23, "EQ Gain5", 0, -20, 20, 1, "dB"),
    makeRow (24, "OutVolume", 0, -95, 0, 1, "dB"),
    makeRow (0, "SetupLevel", 0, -95, 12, 1, "dB"),
    makeRow (1, "SetupMute", 1, 0, 1, 1, "bool"),
    makeRow (3, "SetupPreset", 0, 0, 99, 1, "index"),
    makeRow (4, "SetupPresetSource", 0, 0, 99, 1, "index"),
    makeRow (5, "SetupFlagModifPreset", 0, 0, 1, 1, "bool"),
    makeRow (10, "SetupSpdifFreq", 0, 0, 1, 1, "dB"),
    makeRow (11, "SetupMidiCC", 0, 0, 1, 1, "index"),
    makeRow (12, "SetupMidiPC", 0, 0, 1, 1, "index"),
    makeRow (13, "SetupMidiChannel", 16, 0, 16, 1, "index"),
    makeRow (0, "", 0, 0, 0, 0, ""),
    makeRow (0, "", 0, 0, 0, 0, ""),
    makeRow (0, "", 0, 0, 0, 0, ""),
    makeRow (0, "", 0, 0, 0, 0, ""),
    makeRow (0, "", 0, 0, 0, 0, ""),
};

// Rows 0 to 50 are numbered with their own index. Rows 40 to 48 repeat rows 1 to 9 for side B, 39
// rows further on, but with numbers of their own, unlike the KS-640's channels. Row 50, the
// equaliser switch, travels in an image together with the mode in row 13. Set-up numbers start at
// 0 in row 51 and again at SetupPreset, row 64. Row 0 must stay blank because unused block
// positions map to it.
const std::array<ParameterRow, HR310ParameterCount> HR310Parameters {
    makeRow (0, "", 0, 0, 0, 0, ""),
    makeRow (1, "Cabinet", 1, 0, 1001, 0.001, "index"),
    makeRow (2, "Microphone", 6, 1, 8, 1, "index"),
    makeRow (3, "Wave0", 1, 0, 127, 1, "index"),
    makeRow (4, "Simu Mode", 0, 1, 5, 1, "index"),
    makeRow (5, "Distance", 0, 0, 100, 1, "%"),
    makeRow (6, "Center", 0, 0, 100, 1, "%"),
    makeRow (7, "FrontBack", 0, 0, 1, 1, "bool"),
    makeRow (8, "Selvo", 0, 0, 127, 1, "%"),
    makeRow (9, "Overload", 0, 0, 127, 1, "%"),
    makeRow (10, "Dry/wet", 100, 0, 127, 1, "%"),
    makeRow (11, "LowCut OnOff", 0, 0, 1, 1, "bool"),
    makeRow (12, "LowCut Freq", 78, 0, 127, 1, "Hz"),
    makeRow (13, "EQ Mode", 0, 0, 2, 1, "index"),
    makeRow (14, "EQ Gain1", 0, -20, 20, 1, "dB"),
    makeRow (15, "EQ Gain2", 0, -20, 20, 1, "dB"),
    makeRow (16, "EQ Gain3", 0, -20, 20, 1, "dB"),
    makeRow (17, "EQ Gain4", 0, -20, 20, 1, "dB"),
    makeRow (18, "EQ Gain5", 0, -20, 20, 1, "dB"),
    makeRow (19, "Exc OnOff", 0, 0, 1, 1, "bool"),
    makeRow (20, "Exc Gain", 0, 0, 127, 1, "%"),
    makeRow (21, "Exc Freq", 0, 0, 127, 1, "kHz"),
    makeRow (22, "Comp OnOff", 0, 0, 1, 1, "bool"),
    makeRow (23, "Comp Threshold", -12, -63, 0, 1, "dB"),
    makeRow (24, "Comp Ratio", 5, 0, 127, 1, ":1"),
    makeRow (25, "Comp Attack", 0, 0, 127, 1, "ms"),
    makeRow (26, "Comp Release", 0, 0, 127, 1, "ms"),
    makeRow (27, "Comp MakeUp", 0, 0, 63, 1, "dB"),
    makeRow (28, "Spatial OnOff", 0, 0, 1, 1, "bool"),
    makeRow (29, "Input Vol", 0, -95, 12, 1, "dB"),
    makeRow (30, "Output Vol", 0, -95, 12, 1, "dB"),
    makeRow (31, "Simu OnOff", 1, 0, 1, 1, "bool"),
    makeRow (32, "Comp OnOff", 1, 0, 1, 1, "bool"),
    makeRow (33, "Mute", 0, 0, 1, 1, "bool"),
    makeRow (34, "PwAmp OnOff", 0, 0, 1, 1, "bool"),
    makeRow (35, "PwAmp Model", 4, 1, 8, 1, "index"),
    makeRow (36, "PwAmp Volume", 0, 0, 30, 1, "dB"),
    makeRow (37, "PwAmp Presence", 50, 0, 100, 1, "%"),
    makeRow (38, "PwAmp Depth", 50, 0, 100, 1, "%"),
    makeRow (39, "PwAmp Character", 1, 0, 1, 1, "bool"),
    makeRow (40, "Cabinet", 1, 0, 1001, 0.001, "index"),
    makeRow (41, "Microphone", 6, 1, 8, 1, "index"),
    makeRow (42, "Wave0", 1, 0, 127, 1, "index"),
    makeRow (43, "Simu Mode", 0, 1, 5, 1, "index"),
    makeRow (44, "Distance", 0, 0, 100, 1, "%"),
    makeRow (45, "Center", 0, 0, 100, 1, "%"),
    makeRow (46, "FrontBack", 0, 0, 1, 1, "bool"),
    makeRow (47, "Selvo", 0, 0, 127, 1, "%"),
    makeRow (48, "Overload", 0, 0, 127, 1, "%"),
    makeRow (49, "Balance", 100, 0, 127, 1, "%"),
    makeRow (50, "EQ", 0, 0, 1, 1, "bool"),
    makeRow (0, "SetupInput", 0, 0, 6, 1, "index"),
    makeRow (1, "SetupOutput", 0, 0, 2, 1, "index"),
    makeRow (2, "SetupSync", 0, 0, 3, 1, "dB"),
    makeRow (3, "SetupRate", 0, 0, 3, 1, "dB"),
    makeRow (4, "SetupMidiChannel", 16, 0, 16, 1, "index"),
    makeRow (5, "SetupMidiCC OnOff", 0, 0, 1, 1, "bool"),
    makeRow (6, "SetupMidiPC OnOff", 0, 0, 1, 1, "bool"),
    makeRow (7, "SetupBrightness", 0, 0, 100, 1, "%"),
    makeRow (8, "SetupFan", 1, 0, 2, 1, "index"),
    makeRow (9, "SetupAutoGain", 3, 0, 3, 1, "index"),
    makeRow (10, "SetupFiltreInverse OnOff", 0, 0, 1, 1, "bool"),
    makeRow (11, "SetupLatence", 0, 0, 1, 1, "index"),
    makeRow (12, "SetupGain", 0, 0, 1, 1, "index"),
    makeRow (0, "SetupPreset", 0, 0, 99, 1, "index"),
    makeRow (1, "SetupPresetSource", 0, 0, 99, 1, "index"),
    makeRow (2, "SetupFlagModifPreset", 0, 0, 1, 1, "bool"),
    makeRow (3, "SetupCompare", 0, 0, 1, 1, "bool"),
};

// The table is a constant expression, so it is complete before any dynamic initialiser runs and
// other static objects can read it.
const std::array<ParameterRow, KS640ParameterCount> KS640Parameters = makeKS640Table();

const ParameterRow& ParameterTable::row (int index) const
{
    // An index outside the table gives the empty row, so callers receive a valid reference without
    // a range test of their own.
    return contains (index) ? mRows[index] : emptyRow;
}
