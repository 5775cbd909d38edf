/*
 * Holds the tables of microphones, power amps and cabinets, and the accessors that bring an index
 * into range before the lookup. The accessors go by position and do not compare mId or mModelCode,
 * so tables that share an index, such as Microphones and MicrophoneShortNames, must keep the same
 * order. The cabinet pictures are looked up by names put together from a layout and a view.
 */
#include "ModelCatalogue.h"
#include <algorithm>
#include <string>

namespace
{
// Picture names by layout code and by column.
constexpr std::array<const char*, CabinetPictureRows> cabinetPictureLayouts {
    "2x10",
    "4x10",
    "6x10",
    "8x10",
    "1x12",
    "2x12",
    "4x12",
    "1x15",
    "err",
    "1x18",
    "mix",
    "4x6",
    "2x15"
};
// In the order of CabinetPictureColumn, whose values index the columns.
constexpr std::array<const char*, CabinetPictureColumns> cabinetPictureViews { "editor", "back", "front", "front_flagged" };

// Row 0, column 0 asks for "cabinet_2x10_editor" and row 12, column 3 for
// "cabinet_2x15_front_flagged".
std::array<std::array<EmbeddedImage, CabinetPictureColumns>, CabinetPictureRows> makeCabinetPictures()
{
    std::array<std::array<EmbeddedImage, CabinetPictureColumns>, CabinetPictureRows> pictures;
    for (size_t row = 0; row < pictures.size(); ++row)
        for (size_t column = 0; column < pictures[row].size(); ++column)
            pictures[row][column] = getEmbeddedPicture ((std::string ("cabinet_") + cabinetPictureLayouts[row] + "_" + cabinetPictureViews[column]).c_str());
    return pictures;
}

// The table must not be empty. In a table of 8, index -1 gives entry 0 and index 8 gives entry 7;
// the result is a reference into the table, not a copy.
template <typename Table>
const auto& clampedEntry (const Table& table, int index)
{
    return table[(size_t) std::clamp (index, 0, (int) table.size() - 1)];
}
} // namespace

const std::array<MicrophoneRow, MicrophoneCount> Microphones {
    MicrophoneRow { 0, "Dynamic Bass 52", "kick-drum dynamic", getEmbeddedPicture ("microphone_dynamic_bass_52") },
    MicrophoneRow { 1, "Condenser Knightfall", "large-diaphragm valve condenser", getEmbeddedPicture ("microphone_condenser_knightfall") },
    MicrophoneRow { 2, "Ribbon 160", "hypercardioid ribbon", getEmbeddedPicture ("microphone_ribbon_160") },
    MicrophoneRow { 3, "Dynamic 421", "large-diaphragm dynamic", getEmbeddedPicture ("microphone_dynamic_421") },
    MicrophoneRow { 4, "Ribbon 121", "figure-of-eight ribbon", getEmbeddedPicture ("microphone_ribbon_121") },
    MicrophoneRow { 5, "Dynamic Bass 20", "end-address broadcast dynamic", getEmbeddedPicture ("microphone_dynamic_bass_20") },
    MicrophoneRow { 6, "Dynamic 57", "cardioid instrument dynamic", getEmbeddedPicture ("microphone_dynamic_57") },
    MicrophoneRow { 7, "Condenser 87", "large-diaphragm studio condenser", getEmbeddedPicture ("microphone_condenser_87") },
};

const std::array<const char*, MicrophoneCount> MicrophoneShortNames {
    "Bass 52",
    "Knightfall",
    "Ribbon 160",
    "Dynamic 421",
    "Ribbon 121",
    "Bass 20",
    "Dynamic 57",
    "Condenser87"
};

// Rows stand in model code order, since getPowerAmpModel uses the code as the position. The legacy
// codes swap each pair of neighbours: legacy 0 is model 1 and legacy 1 is model 0.
const std::array<PowerAmpModelRow, PowerAmpModelCount> PowerAmpModels {
    PowerAmpModelRow { 0, 1, "SE 6L6" },
    PowerAmpModelRow { 1, 0, "SE EL34" },
    PowerAmpModelRow { 2, 3, "SE EL84" },
    PowerAmpModelRow { 3, 2, "SE KT88" },
    PowerAmpModelRow { 4, 5, "PP 6L6" },
    PowerAmpModelRow { 5, 4, "PP EL34" },
    PowerAmpModelRow { 6, 7, "PP EL84" },
    PowerAmpModelRow { 7, 6, "PP KT88" },
};

// In the row order of PowerAmpModels, because one model value indexes both.
const std::array<EmbeddedImage, PowerAmpModelCount> PowerAmpPictures {
    getEmbeddedPicture ("power_amp_se_6l6"),
    getEmbeddedPicture ("power_amp_se_el34"),
    getEmbeddedPicture ("power_amp_se_el84"),
    getEmbeddedPicture ("power_amp_se_kt88"),
    getEmbeddedPicture ("power_amp_pp_6l6"),
    getEmbeddedPicture ("power_amp_pp_el34"),
    getEmbeddedPicture ("power_amp_pp_el84"),
    getEmbeddedPicture ("power_amp_pp_kt88"),
};

const std::array<std::array<EmbeddedImage, CabinetPictureColumns>, CabinetPictureRows> CabinetPictures = makeCabinetPictures();

// One entry longer than the picture rows: index 13 is reached only by reading the table directly,
// as getCabinetLayoutName turns 13 into 8.
const std::array<const char*, CabinetLayoutNameCount> CabinetLayoutNames {
    "2x10",
    "4x10",
    "6x10",
    "8x10",
    "1x12",
    "2x12",
    "4x12",
    "1x15",
    "ERR ",
    "1x18",
    "MIX ",
    "4x6",
    "2x15",
    " -- "
};

const MicrophoneRow& getMicrophone (int index)
{
    return clampedEntry (Microphones, index);
}

const char* getMicrophoneShortName (int index)
{
    return clampedEntry (MicrophoneShortNames, index);
}

const PowerAmpModelRow& getPowerAmpModel (int index)
{
    return clampedEntry (PowerAmpModels, index);
}

const EmbeddedImage& getPowerAmpPicture (int index)
{
    return clampedEntry (PowerAmpPictures, index);
}

// Legacy 4 gives 5, while 9 is in no row and comes back as 9, so the result can lie outside the
// table.
int powerAmpModelFromLegacyCode (int legacyCode)
{
    for (const auto& model : PowerAmpModels)
        if (model.mLegacyCode == legacyCode)
            return model.mModelCode;

    return legacyCode;
}

// 20 gives 8 and -3 gives 0, so the result is always a valid row.
int cabinetPictureRow (int layoutCode)
{
    return layoutCode >= CabinetPictureRows ? UnknownCabinetLayout : std::max (layoutCode, 0);
}

const char* getCabinetLayoutName (int layoutCode)
{
    return CabinetLayoutNames[(size_t) cabinetPictureRow (layoutCode)];
}

const EmbeddedImage& getCabinetPicture (int layoutCode, int column)
{
    // Tested first because cabinetPictureRow alone would pick the right row but keep the caller's
    // column. Code 8 itself goes on to the requested view.
    if (layoutCode >= CabinetPictureRows)
        return CabinetPictures[UnknownCabinetLayout][CabinetEditorPicture];

    return clampedEntry (CabinetPictures[(size_t) cabinetPictureRow (layoutCode)], column);
}
