/*
 * Holds the set-up page's data: captions, parameter rows, item texts and positions per model. The
 * table is indexed by the SetupRow value and gives a row's caption and, for each model, the
 * edit-buffer row its control reads and writes. Item lists are ordered by stored value, so an
 * item's position is the number sent to the device. LayoutBuilder turns coordinates into caption
 * and value rectangles; the finished layouts are built once, on first use, and handed out by
 * reference. A new row needs a table entry, a list of items if it is a choice, and a place in the
 * layouts that show it.
 */
#include "SetupRows.h"
#include <map>

namespace
{
// Marks a row that a model does not have. It has to stay negative, because callers take a
// parameter of 0 or more as present.
constexpr int None = -1;

/** A row of the page's table: its caption and the edit-buffer row it uses per model. */
struct RowEntry
{
    SetupRow mRow;
    const char* mCaption;
    // Edit-buffer row numbers, one per model, or None. Titles and information rows have None
    // throughout, as no stored parameter stands behind them.
    int mPello, mOrlo, mHR310, mKS640;
};

// The Pello and Orlo keep set-up value n at row 25 + n.
constexpr RowEntry RowTable[] = {
    { SetupRow::SystemTitle, "System", None, None, None, None },
    { SetupRow::AudioTitle, "Audio", None, None, None, None },
    { SetupRow::MidiTitle, "Midi", None, None, None, None },
    { SetupRow::RoutingTitle, "Routing", None, None, None, None },
    { SetupRow::DeviceId, "Device ID", None, None, None, None },
    { SetupRow::SerialNumber, "Serial number", None, None, None, None },
    { SetupRow::FirmwareVersion, "Firmware version", None, None, None, None },
    { SetupRow::Temperature, "Temperature", None, None, None, None },
    { SetupRow::Brightness, "Brightness", None, None, 58, 90 },
    { SetupRow::MidiCC, "MIDI CC ", 36, 36, 56, 88 },
    { SetupRow::MidiPC, "MIDI PC ", 37, 37, 57, 89 },
    { SetupRow::MidiChannel, "MIDI Channel ", 38, 38, 55, 87 },
    { SetupRow::SpdifFreq, "SPDIF Freq ", 35, None, None, None },
    { SetupRow::SwitchA, "Switch A ", None, 31, None, None },
    { SetupRow::SwitchAHold, "Switch A Hold ", None, 32, None, None },
    { SetupRow::SwitchB, "Switch B ", None, 33, None, None },
    { SetupRow::SwitchBHold, "Switch B Hold ", None, 34, None, None },
    { SetupRow::InputSelect, "Input Select", None, None, 51, 82 },
    { SetupRow::RLV, "R.L.V.", None, None, 60, 91 },
    { SetupRow::InputGainMode, "Input Gain Mode", None, None, 63, 93 },
    { SetupRow::OutputModeHR, "Output Mode", None, None, 52, None },
    { SetupRow::LatencyMode, "Latency Mode", None, None, 62, 92 },
    { SetupRow::Sync, "Sync", None, None, 53, 85 },
    { SetupRow::OutputFreq, "Output Freq", None, None, 54, 86 },
    { SetupRow::LoadCompensation, "Load Compensation ", None, None, 61, None },
    { SetupRow::FanControl, "Fan Control", None, None, 59, None },
    { SetupRow::InputMode, "Input Mode", None, None, None, 83 },
    { SetupRow::OutputModeKS, "Output Mode", None, None, None, 84 },
};

// This checks the number of entries alone. entryOf() indexes by enum value, so the order has to be
// kept by hand: two swapped entries would still compile and give each row the other's caption and
// parameters.
static_assert (sizeof (RowTable) / sizeof (RowTable[0]) == SetupRowCount, "one entry per row, in order");

// There is no range check: the row must be a real SetupRow value below SetupRowCount.
const RowEntry& entryOf (SetupRow row)
{
    return RowTable[(int) row];
}

// The position is the stored value, from 0 for "None" to 7 for "Mute". An action inserted in the
// middle would shift the meaning of the values after it.
juce::StringArray switchActions()
{
    return { "None", "Preset -", "Preset +", "Bypass", "PA Bypass", "Cab Bypass", "EQ Bypass", "Mute" };
}

juce::StringArray offOn()
{
    return { "Off", "On" };
}

// Gives 17 items: stored values 0 to 15 are channels 1 to 16, and 16 is "All".
juce::StringArray midiChannels()
{
    juce::StringArray items;
    for (int channel = 1; channel <= 16; ++channel)
        items.add (juce::String (channel));
    items.add ("All");
    return items;
}

//==============================================================================
// Layouts

constexpr int ColumnWidth = 150;

/** Rows of a column at one pitch: each entry takes the next place unless it gives its own y. */
struct ColumnRow
{
    SetupRow mRow;
    int mY = -1; // -1: the next place of the column
};

// Collects the placements of one column: the constructor fixes the x of captions and values, at()
// and column() add rows, and take() ends the chain. A page with two columns uses two builders.
class LayoutBuilder
{
public:
    LayoutBuilder (int captionX, int valueX) : mCaptionX (captionX), mValueX (valueX) {}

    LayoutBuilder& at (SetupRow row, int y, int height)
    {
        // A caption ends where its value begins, so that a long one is narrowed, never hidden.
        const int captionWidth = juce::jmin (ColumnWidth, mValueX - mCaptionX);
        // With x at 60 and 225 the gap is 165, so the caption gets the full 150; at 60 and 200 it
        // gets 140. Title rows receive a value area too, which the page does not use.
        mRows.push_back ({ row, { mCaptionX, y, captionWidth, height }, { mValueX, y, ColumnWidth, height } });
        return *this;
    }

    /** Rows from firstY every pitch pixels, each height high; a row that gives its own y
        continues the column from there. */
    LayoutBuilder& column (int firstY, int pitch, int height, std::initializer_list<ColumnRow> rows)
    {
        int y = firstY;
        for (const auto& row : rows)
        {
            // A given y replaces the running position. On the HR-310 the Fan Control row sits at
            // 214, so the Midi title would land at 239; its own 244 moves it 5 down, and MIDI CC
            // follows at 269. A y of 0 counts as given.
            if (row.mY >= 0)
                y = row.mY;
            at (row.mRow, y, height);
            y += pitch;
        }
        return *this;
    }

    // Moves the rows out and leaves the builder empty, so this has to be the last call. Returning
    // by value lets the rows outlive a temporary builder.
    std::vector<SetupPlacement> take() { return std::move (mRows); }

private:
    int mCaptionX, mValueX;
    std::vector<SetupPlacement> mRows;
};

// These strings are constructed during static initialisation and copied into the layouts at the
// first getSetupLayout() call. A static initialiser in another source file must not call that
// function, as it could find them not yet constructed.
const juce::String NarrowBackground = "setup_background";
const juce::String WideBackground = "setup_background_wide";
// Heights for the Pello and Orlo pages; the other two layouts use a single height for labels and
// boxes.
constexpr int LabelHeight = 20;
constexpr int ComboHeight = 24;

SetupLayout makePelloLayout()
{
    SetupLayout layout;
    // The rows are 40 pixels apart, from 74 to 274, so the last box ends at 298.
    layout.mRows = LayoutBuilder (60, 225)
                       .at (SetupRow::SerialNumber, 74, LabelHeight)
                       .at (SetupRow::FirmwareVersion, 114, LabelHeight)
                       .at (SetupRow::MidiCC, 154, ComboHeight)
                       .at (SetupRow::MidiPC, 194, ComboHeight)
                       .at (SetupRow::MidiChannel, 234, ComboHeight)
                       .at (SetupRow::SpdifFreq, 274, ComboHeight)
                       .take();
    layout.mQuitButton = { 400, 55 };
    layout.mBackground = NarrowBackground;
    return layout;
}

SetupLayout makeOrloLayout()
{
    LayoutBuilder rows (60, 225);
    // std::exchange hands the current y to at() and leaves y 30 further on: the two labels land at
    // 64 and 94. y carries over into the second loop, whose seven boxes run from 124 to 304.
    int y = 64;
    for (auto row : { SetupRow::SerialNumber, SetupRow::FirmwareVersion })
        rows.at (row, std::exchange (y, y + 30), LabelHeight);
    for (auto row : { SetupRow::MidiCC, SetupRow::MidiPC, SetupRow::MidiChannel, SetupRow::SwitchA, SetupRow::SwitchAHold, SetupRow::SwitchB, SetupRow::SwitchBHold })
        rows.at (row, std::exchange (y, y + 30), ComboHeight);

    SetupLayout layout;
    layout.mRows = rows.take();
    layout.mQuitButton = { 400, 55 };
    layout.mBackground = NarrowBackground;
    return layout;
}

// Adds the second column to the first. The order of placements does not matter to the page, which
// sets the bounds row by row.
void append (std::vector<SetupPlacement>& rows, std::vector<SetupPlacement> more)
{
    rows.insert (rows.end(), more.begin(), more.end());
}

SetupLayout makeHR310Layout()
{
    constexpr int Pitch = 25, Height = 20;
    SetupLayout layout;
    layout.mRows = LayoutBuilder (60, 200)
                       .column (64, Pitch, Height, { { SetupRow::SystemTitle }, { SetupRow::DeviceId }, { SetupRow::SerialNumber }, { SetupRow::FirmwareVersion }, { SetupRow::Temperature }, { SetupRow::Brightness }, { SetupRow::FanControl }, { SetupRow::MidiTitle, 244 }, { SetupRow::MidiCC }, { SetupRow::MidiPC }, { SetupRow::MidiChannel } })
                       .take();
    append (layout.mRows,
            LayoutBuilder (380, 520)
                .column (64, Pitch, Height, { { SetupRow::AudioTitle }, { SetupRow::InputSelect }, { SetupRow::RLV }, { SetupRow::InputGainMode }, { SetupRow::OutputModeHR }, { SetupRow::LatencyMode }, { SetupRow::Sync }, { SetupRow::OutputFreq, 239 }, { SetupRow::LoadCompensation, 264 } })
                .take());
    // The frames are not derived from the rows, so both have to be changed together. The System
    // frame runs from y = 64 to 239 around rows that end at 214 + 20 = 234; the Midi frame runs
    // from 244 to 344 around rows that end at 339.
    layout.mFrames = { { 60.0f, 64.0f, 295.0f, 175.0f }, { 380.0f, 64.0f, 295.0f, 225.0f }, { 60.0f, 244.0f, 295.0f, 100.0f } };
    layout.mQuitButton = { 695, 50 };
    layout.mBackground = WideBackground;
    return layout;
}

SetupLayout makeKS640Layout()
{
    // Two pixels stay free between rows. The left column's three groups run from 64 to 162, 169 to
    // 247 and 254 to 312, and the frames below close at 166, 251 and 318.
    constexpr int Pitch = 20, Height = 18;
    SetupLayout layout;
    layout.mRows = LayoutBuilder (60, 200)
                       .column (64, Pitch, Height, { { SetupRow::SystemTitle }, { SetupRow::DeviceId }, { SetupRow::SerialNumber }, { SetupRow::FirmwareVersion }, { SetupRow::Brightness }, { SetupRow::MidiTitle, 169 }, { SetupRow::MidiCC }, { SetupRow::MidiPC }, { SetupRow::MidiChannel }, { SetupRow::RoutingTitle, 254 }, { SetupRow::InputMode }, { SetupRow::OutputModeKS } })
                       .take();
    append (layout.mRows,
            LayoutBuilder (380, 520)
                .column (64, Pitch, Height, { { SetupRow::AudioTitle }, { SetupRow::InputSelect }, { SetupRow::RLV }, { SetupRow::InputGainMode }, { SetupRow::LatencyMode }, { SetupRow::Sync, 164 }, { SetupRow::OutputFreq, 184 } })
                .take());
    // The last frame is 615 wide and reaches from x = 60 to 675, across both columns, while the
    // other three cover one column each.
    layout.mFrames = { { 60.0f, 64.0f, 295.0f, 102.0f }, { 380.0f, 64.0f, 295.0f, 142.0f }, { 60.0f, 169.0f, 295.0f, 82.0f }, { 60.0f, 254.0f, 615.0f, 64.0f } };
    layout.mQuitButton = { 695, 50 };
    layout.mBackground = WideBackground;
    return layout;
}
} // namespace

juce::String getSetupCaption (SetupRow row)
{
    return entryOf (row).mCaption;
}

// The page adds the items in this order, so reordering a list changes what is sent. The input list
// depends on the model: value 2 reads "S/PDIF" on the KS-640 and "Line Bal" elsewhere.
juce::StringArray getSetupItems (SetupRow row, DeviceModel model)
{
    static const std::map<SetupRow, juce::StringArray> items {
        { SetupRow::MidiCC, offOn() },
        { SetupRow::MidiPC, offOn() },
        { SetupRow::MidiChannel, midiChannels() },
        { SetupRow::SpdifFreq, { "48kHz", "96kHz" } },
        { SetupRow::SwitchA, switchActions() },
        { SetupRow::SwitchAHold, switchActions() },
        { SetupRow::SwitchB, switchActions() },
        { SetupRow::SwitchBHold, switchActions() },
        { SetupRow::InputSelect, { "Amp", "Line Unbal", "Line Bal", "S/PDIF L", "S/PDIF R", "AES/EBU L", "AES/EBU R" } },
        { SetupRow::RLV, { "Off", "In", "Out", "In/Out" } },
        { SetupRow::InputGainMode, { "Preset", "Global" } },
        { SetupRow::OutputModeHR, { "Stereo", "Dry/Wet", "Wet/Dry" } },
        { SetupRow::LatencyMode, { "Normal", "Low" } },
        { SetupRow::Sync, { "Internal", "AES/EBU", "S/PDIF", "Wordclock" } },
        { SetupRow::OutputFreq, { "44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz" } },
        { SetupRow::LoadCompensation, offOn() },
        { SetupRow::FanControl, { "Off", "Auto", "On" } },
        { SetupRow::InputMode, { "Mono 1", "Mono 2", "Dual Mono", "Stereo" } },
        { SetupRow::OutputModeKS, { "Dual Mono", "Mix", "Pan" } },
    };

    // The KS-640 has no amplifier input, and one S/PDIF and one AES/EBU input of two channels.
    if (row == SetupRow::InputSelect && model == DeviceModel::KS640)
        return { "Line Unbal", "Line Bal", "S/PDIF", "AES/EBU" };

    // Titles, information rows and Brightness have no list and give an empty array.
    const auto found = items.find (row);
    return found != items.end() ? found->second : juce::StringArray();
}

// For example, Sync gives 53 on the HR-310, 85 on the KS-640 and -1 on the Pello and Orlo. The
// switch has no default, so a compiler can warn about a model added to the enum but not here.
int getSetupParameter (SetupRow row, DeviceModel model)
{
    const auto& entry = entryOf (row);
    switch (model)
    {
        case DeviceModel::Pello:
            return entry.mPello;
        case DeviceModel::Orlo:
            return entry.mOrlo;
        case DeviceModel::HR310:
            return entry.mHR310;
        case DeviceModel::KS640:
            return entry.mKS640;
        case DeviceModel::None:
            break;
    }

    // Reached when there is no model, and for a value outside the enum.
    return None;
}

const SetupLayout& getSetupLayout (DeviceModel model)
{
    // The layouts live until the program ends, so a caller may keep the reference. The entry for
    // no model is empty: no rows, no frames and no background name.
    static const std::map<DeviceModel, SetupLayout> layouts {
        { DeviceModel::None, SetupLayout {} },
        { DeviceModel::Pello, makePelloLayout() },
        { DeviceModel::Orlo, makeOrloLayout() },
        { DeviceModel::HR310, makeHR310Layout() },
        { DeviceModel::KS640, makeKS640Layout() },
    };
    // at() throws when the map lacks the key, so a new model needs an entry above.
    return layouts.at (toDeviceModel ((int) model));
}
