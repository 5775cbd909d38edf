#pragma once

#include "EmbeddedImage.h"
#include <array>

/** One microphone model of the cabinet simulation. */
struct MicrophoneRow
{
    int mId = 0;
    const char* mDisplayName = "";
    const char* mModelName = ""; // the kind of studio microphone it imitates
    EmbeddedImage mPicture; // 88 x 100
};

/** One power-amp tube model. */
struct PowerAmpModelRow
{
    int mModelCode = 0; // number on the device and in current presets
    int mLegacyCode = 0; // number in the oldest preset layouts
    const char* mName = "";
};

constexpr int MicrophoneCount = 8;
constexpr int PowerAmpModelCount = 8;
constexpr int CabinetPictureRows = 13;
constexpr int CabinetPictureColumns = 4;
constexpr int CabinetLayoutNameCount = 14;
/** The layout that stands for every unknown code ("ERR "). */
constexpr int UnknownCabinetLayout = 8;

/** Columns of CabinetPictures. */
enum CabinetPictureColumn
{
    CabinetEditorPicture = 0, // 76 x 90
    CabinetBackView = 1, // 59 x 66
    CabinetFrontView = 2, // 59 x 66
    CabinetFlaggedFrontView = 3
};

extern const std::array<MicrophoneRow, MicrophoneCount> Microphones;
extern const std::array<const char*, MicrophoneCount> MicrophoneShortNames;
extern const std::array<PowerAmpModelRow, PowerAmpModelCount> PowerAmpModels;
/** 163 x 104, one per power-amp model. */
extern const std::array<EmbeddedImage, PowerAmpModelCount> PowerAmpPictures;
/** Row = cabinet layout code, column = CabinetPictureColumn. */
extern const std::array<std::array<EmbeddedImage, CabinetPictureColumns>, CabinetPictureRows> CabinetPictures;
/** Index = cabinet layout code; the blanks are part of the names. */
extern const std::array<const char*, CabinetLayoutNameCount> CabinetLayoutNames;

// Accessors for indexes that come from the device or from files: they never leave the tables.

/** Microphone row for a value (out-of-range values are clamped to 0..7). */
const MicrophoneRow& getMicrophone (int index);
const char* getMicrophoneShortName (int index);
/** Power-amp row and picture for a model value (clamped to 0..7: 8 is drawn as 7). */
const PowerAmpModelRow& getPowerAmpModel (int index);
const EmbeddedImage& getPowerAmpPicture (int index);
/** The power-amp model code for a legacy code, or the code itself when no row has it. */
int powerAmpModelFromLegacyCode (int legacyCode);

/** Layout codes of 13 and above stand for the unknown layout; negative codes are clamped to 0. */
int cabinetPictureRow (int layoutCode);
/** The layout's name: "ERR " for codes of 13 and above. */
const char* getCabinetLayoutName (int layoutCode);
/** The layout's picture in a column; for codes of 13 and above the editor picture of the
    unknown layout in every view. */
const EmbeddedImage& getCabinetPicture (int layoutCode, int column);
