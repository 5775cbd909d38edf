#pragma once

#include "RoutingPictures.h"
#include "data/DeviceModel.h"
#include <juce_graphics/juce_graphics.h>
#include <vector>

/** Every row the set-up page can show: the section titles, the information labels, the choice
    rows and the brightness slider. */
enum class SetupRow
{
    SystemTitle,
    AudioTitle,
    MidiTitle,
    RoutingTitle,
    DeviceId,
    SerialNumber,
    FirmwareVersion,
    Temperature,
    Brightness,
    // Choice rows, in the order of the page's combo boxes
    MidiCC,
    MidiPC,
    MidiChannel,
    SpdifFreq,
    SwitchA,
    SwitchAHold,
    SwitchB,
    SwitchBHold,
    InputSelect,
    RLV,
    InputGainMode,
    OutputModeHR,
    LatencyMode,
    Sync,
    OutputFreq,
    LoadCompensation,
    FanControl,
    InputMode,
    OutputModeKS
};

constexpr int SetupRowCount = (int) SetupRow::OutputModeKS + 1;
constexpr int FirstChoiceRow = (int) SetupRow::MidiCC;
constexpr int SetupChoiceCount = SetupRowCount - FirstChoiceRow;

/** The caption of a row, as the page shows it (some end with a blank). */
juce::String getSetupCaption (SetupRow row);

/** The items of a choice row, in id order (value = id - 1); the model matters only where the
    models differ (Input Select). Empty for the rows that are not choices. */
juce::StringArray getSetupItems (SetupRow row, DeviceModel model);

/** The edit-buffer row a choice row (or the brightness slider) reads and sends on a model, or
    -1 when the model has no such value. */
int getSetupParameter (SetupRow row, DeviceModel model);

/** One row of a model's page: where its caption and its value (label, combo box or slider)
    go. Section titles have no value. */
struct SetupPlacement
{
    SetupRow mRow;
    juce::Rectangle<int> mCaption;
    juce::Rectangle<int> mValue;
};

/** Everything the page lays out for a model. */
struct SetupLayout
{
    std::vector<SetupPlacement> mRows;
    std::vector<juce::Rectangle<float>> mFrames; // one per section title shown
    juce::Point<int> mQuitButton;
    juce::String mBackground; // the picture's name; empty: none
};

/** The layout of a model's page; an empty one for None. */
const SetupLayout& getSetupLayout (DeviceModel model);

/** Where the KS-640 draws its routing pictures, one on top of the other. */
constexpr int RoutingPictureX = 420;
constexpr int RoutingPictureY = 271;
