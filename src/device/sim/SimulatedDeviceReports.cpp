/*
 * Turns a device state into the reports the device sends, without keeping anything between calls.
 * Row lists say which values a model has: presetRows derives the block rows from the same position
 * maps that parameterBlocks fills from, and rowsOutsideBlocks is what then remains of deviceRows,
 * so a dump made of both covers each row once. Values are looked up by row through valueOfRow,
 * which finds their place in the table by pending number. The list functions gather their entries
 * first and put the count report in front. Each function fills a plain protocol structure and
 * leaves the byte layout to the build functions.
 */
#include "SimulatedDeviceReports.h"
#include "data/ModelProfile.h"
#include "data/ParameterBlockMap.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/WireNumbers.h"
#include <algorithm>

namespace
{
constexpr int PelloPresetRows = PelloBlockSize;
/** The set-up numbers a Pello or Orlo holds; each is kept at 25 + its number. */
constexpr int PelloSetupNumbers[] = { 0, 1, 3, 4, 5, 10, 11, 12, 13 };
/** The Orlo also holds the actions of its two foot switches, pressed and held. */
constexpr int OrloSwitchSetupNumbers[] = { 6, 7, 8, 9 };

/** On/off halves of split values, and the rows that no control uses. */
constexpr int HR310LeftOutRows[] = { 0, 50 };
constexpr int KS640LeftOutRows[] = { 0, 40, 41, 81 };

// The rows whose value selects a cabinet slot, used to find the name that opens a block. The
// KS-640 row is that of channel A; channel B adds KS640ChannelRows.
constexpr int HR310CabinetRow = 1;
constexpr int KS640CabinetRow = 7;
constexpr int BlockNameBytes = 10;

/** The firmware's own version bytes ahead of the firmware version in the device information. */
constexpr juce::uint8 HardwareVersion[] = { 1, 0 };

// User records are sent as this one part, whereas an occupied cabinet slot takes two.
constexpr int PelloUserPart = 0;
// The number of record bytes one list entry carries, and so also the offset at which the second
// part of a cabinet record starts.
constexpr size_t PelloPartBytes = PelloListEntry::RecordBytes;

template <typename Container>
bool contains (const Container& container, int value)
{
    return std::find (std::begin (container), std::end (container), value) != std::end (container);
}

// Both first and last are included.
std::vector<int> rangeWithout (int first, int last, const std::vector<int>& leftOut)
{
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        if (! contains (leftOut, row))
            rows.push_back (row);
    return rows;
}

/** Rows a block part carries, by position (0 where the position holds no row). */
int rowAtBlockPosition (DeviceModel model, int part, int position)
{
    // The HR-310 map runs through both parts in one sequence, so positions of part 1 continue
    // after the size of the first.
    if (model == DeviceModel::HR310)
        return mapHR310BlockPosition (part == 0 ? position : HR310BlockFirstPartSize + position);

    // The KS-640 map covers one channel and serves both. Zero is tested before the channel offset
    // is added; otherwise an empty position in part 1 would come out as row KS640ChannelRows.
    const int row = mapKS640BlockPosition (position);
    return row == 0 ? 0 : part * KS640ChannelRows + row;
}

/** The cabinet name that opens an HR-310 or KS-640 block: the slot selected by the cabinet row. */
void writeCabinetName (const SimulatedDeviceState& state, const std::array<int, 256>& values, int cabinetRow, int* blockValues)
{
    // Read from the values passed in and not from the edit buffer, so a stored preset's block
    // carries the name of its own cabinet.
    const int slot = SimulatedDeviceReports::valueOfRow (state.mModel, values, cabinetRow);
    // A selection outside the cabinet slots writes no name and leaves the block as it was.
    if (slot < 0 || slot >= CabinetSlotCount)
        return;

    const auto& record = state.mCabinetSlots[(size_t) slot];
    for (int i = 0; i < BlockNameBytes; ++i)
        blockValues[i] = record.mName[i];
}

int versionWord (const SimulatedDeviceState& state)
{
    // Major 3 and minor 10 give 310.
    return state.mFirmwareMajor * 100 + state.mFirmwareMinor;
}
} // namespace

std::vector<int> SimulatedDeviceReports::deviceRows (DeviceModel model)
{
    if (isPelloFamily (model))
    {
        std::vector<int> rows;
        for (int row = 0; row < PelloPresetRows; ++row)
            rows.push_back (row);
        // Set-up number 13, for example, becomes row 38, behind the preset rows 0 to 24.
        for (int number : PelloSetupNumbers)
            rows.push_back (PelloPresetRows + number);
        if (model == DeviceModel::Orlo)
            for (int number : OrloSwitchSetupNumbers)
                rows.push_back (PelloPresetRows + number);
        // The Orlo's switch numbers 6 to 9 were added last but belong between 5 and 10.
        std::sort (rows.begin(), rows.end());
        return rows;
    }

    // The profile's count includes the left-out rows, so it gives the last row number and not the
    // length of the result.
    const int lastRow = getModelProfile (model).mParameters.mCount - 1;
    if (model == DeviceModel::HR310)
        return rangeWithout (0, lastRow, { std::begin (HR310LeftOutRows), std::end (HR310LeftOutRows) });
    if (model == DeviceModel::KS640)
        return rangeWithout (0, lastRow, { std::begin (KS640LeftOutRows), std::end (KS640LeftOutRows) });
    return {};
}

std::vector<int> SimulatedDeviceReports::presetRows (DeviceModel model)
{
    std::vector<int> rows;

    if (isPelloFamily (model))
    {
        for (int row = 0; row < PelloPresetRows; ++row)
            rows.push_back (row);
        return rows;
    }

    // Models outside both families have no parts, which gives an empty list.
    const int parts = isHRFamily (model) ? 2 : 0;
    // Goes through the positions of each part as parameterBlocks does. Positions without a row are
    // skipped, and a row found at more than one position is listed once.
    for (int part = 0; part < parts; ++part)
        for (int position = 0; position < deviceBlockValueCount (model, part); ++position)
            if (const int row = rowAtBlockPosition (model, part, position); row != 0 && ! contains (rows, row))
                rows.push_back (row);

    // The rows were gathered in block order, which is set by the position map; callers get them in
    // ascending order.
    std::sort (rows.begin(), rows.end());
    return rows;
}

std::vector<int> SimulatedDeviceReports::rowsOutsideBlocks (DeviceModel model)
{
    // On the Pello this leaves the set-up rows 25, 26, 28, 29, 30 and 35 to 38.
    const auto inBlocks = presetRows (model);
    std::vector<int> rows;
    for (int row : deviceRows (model))
        if (! contains (inBlocks, row))
            rows.push_back (row);
    return rows;
}

int SimulatedDeviceReports::valueOfRow (DeviceModel model, const std::array<int, 256>& values, int row)
{
    // Row and table index differ on two models: HR-310 row 51 is kept at 51 + 77 = 128, and KS-640
    // row 82 at 82 + 46 = 128. Indexing the table by row would read another value there.
    const int number = WireNumbers::pendingNumberForIndex (model, row);
    return number >= 0 ? values[(size_t) number] : 0;
}

void SimulatedDeviceReports::setValueOfRow (DeviceModel model, std::array<int, 256>& values, int row, int value)
{
    // A row without a pending number is ignored, which matches valueOfRow reading it as 0.
    if (const int number = WireNumbers::pendingNumberForIndex (model, row); number >= 0)
        values[(size_t) number] = value;
}

HidReport SimulatedDeviceReports::deviceInfo (const SimulatedDeviceState& state)
{
    DeviceInformation info;
    info.mMode = (int) state.mMode;
    // The version is four bytes: two fixed ones, then the state's major and minor number, each cut
    // to its low byte.
    info.mVersion = { HardwareVersion[0], HardwareVersion[1], lowByte (state.mFirmwareMajor), lowByte (state.mFirmwareMinor) };
    info.mModel = (int) state.mModel;
    info.mManagerMode = state.mManagerMode ? 1 : 0;
    return buildDeviceInfo (state.mModel, info);
}

HidReport SimulatedDeviceReports::parameterChange (DeviceModel model, int row, int value)
{
    // Goes from row to pending number to wire number, because only the pending number tells the
    // two KS-640 channels apart; the channel then travels beside the shared wire number.
    const auto wire = WireNumbers::wireForPendingNumber (model, WireNumbers::pendingNumberForIndex (model, row));
    return buildParameterChanged (model, { wire.mNumber, value, wire.mChannel });
}

std::vector<HidReport> SimulatedDeviceReports::parameterChanges (const SimulatedDeviceState& state, const std::vector<int>& rows)
{
    // Values come from the edit buffer, and the reports keep the order of rows.
    std::vector<HidReport> reports;
    for (int row : rows)
        reports.push_back (parameterChange (state.mModel, row, valueOfRow (state.mModel, state.mParameters, row)));
    return reports;
}

std::vector<HidReport> SimulatedDeviceReports::presetNames (const SimulatedDeviceState& state)
{
    std::vector<HidReport> reports;
    for (int slot = 0; slot < PresetSlotCount; ++slot)
        reports.push_back (buildDevicePresetName (state.mModel, { slot, state.mPresets[(size_t) slot].mName }));
    return reports;
}

std::vector<HidReport> SimulatedDeviceReports::parameterBlocks (const SimulatedDeviceState& state, const std::array<int, 256>& values, int target)
{
    const auto model = state.mModel;
    std::vector<HidReport> reports;

    if (isPelloFamily (model))
    {
        DeviceParameterBlock block;
        block.mCount = PelloPresetRows;
        // Row and pending number are the same for these rows, so the table is read directly. The
        // block's target and part keep their defaults; the target argument is not used for this
        // family.
        for (int row = 0; row < PelloPresetRows; ++row)
            block.mValues[(size_t) row] = values[(size_t) row];
        reports.push_back (buildDeviceParameterBlock (model, block));
        return reports;
    }

    if (! isHRFamily (model))
        return reports;

    for (int part = 0; part < 2; ++part)
    {
        DeviceParameterBlock block;
        block.mTarget = target;
        block.mPart = part;
        block.mCount = deviceBlockValueCount (model, part);

        // Positions without a row keep the block's initial value.
        for (int position = 0; position < block.mCount; ++position)
            if (const int row = rowAtBlockPosition (model, part, position); row != 0)
                block.mValues[(size_t) position] = valueOfRow (model, values, row);

        // Written after the parameter loop, so the name has the last word on the first ten
        // positions. Each KS-640 part carries the cabinet of its own channel, while on the HR-310
        // only part 0 opens with a name.
        if (model == DeviceModel::KS640)
            writeCabinetName (state, values, part * KS640ChannelRows + KS640CabinetRow, block.mValues.data());
        else if (part == 0)
            writeCabinetName (state, values, HR310CabinetRow, block.mValues.data());

        reports.push_back (buildDeviceParameterBlock (model, block));
    }

    return reports;
}

std::vector<HidReport> SimulatedDeviceReports::pelloList (const SimulatedDeviceState& state, int bank)
{
    std::vector<HidReport> entries;

    // Copies PelloPartBytes bytes from the pointer, so at least that many must be readable there.
    auto addEntry = [&entries, bank] (int entry, int part, const juce::uint8* bytes)
    {
        PelloListEntry listEntry;
        listEntry.mBank = bank;
        listEntry.mEntry = entry;
        listEntry.mPart = part;
        std::copy (bytes, bytes + PelloPartBytes, listEntry.mBytes.begin());
        entries.push_back (buildPelloListEntry (listEntry));
    };

    if (bank == (int) DeviceBank::Cabinets)
    {
        for (int slot = 0; slot < PelloCabinetSlotCount; ++slot)
        {
            // The record is sent as it lies in memory, so changing the order or size of the fields
            // of ImpulseRecord changes what the host receives.
            const auto* bytes = reinterpret_cast<const juce::uint8*> (&state.mCabinetSlots[(size_t) slot]);
            addEntry (slot, 0, bytes);
            // A slot whose first byte is 0 still sends its first part, which shows the host that
            // it is empty; only the second part is saved.
            if (bytes[0] != 0)
                addEntry (slot, 1, bytes + PelloPartBytes);
        }
    }
    else if (bank >= (int) DeviceBank::User1 && bank <= (int) DeviceBank::User4)
    {
        // Banks count from 1 here, so User1 reads mUserBanks[0]. Empty slots are sent too.
        for (int slot = 0; slot < UserBankSize; ++slot)
            addEntry (slot, PelloUserPart, reinterpret_cast<const juce::uint8*> (&state.mUserBanks[(size_t) bank - 1][(size_t) slot]));
    }

    // The count is of entries, not slots: a cabinet slot sent in two parts counts twice. A bank
    // outside the known ones gives a count of 0 and nothing else.
    std::vector<HidReport> reports { buildListCount ((int) entries.size()) };
    reports.insert (reports.end(), entries.begin(), entries.end());
    return reports;
}

std::vector<HidReport> SimulatedDeviceReports::hrList (const SimulatedDeviceState& state)
{
    std::vector<HidReport> entries;

    for (int slot = 0; slot < HRFamilyListSize; ++slot)
    {
        const auto& record = state.mCabinetSlots[(size_t) slot];
        // Empty slots are skipped, unlike in pelloList, so the host must place entries by the slot
        // number they carry and not by their order.
        if (record.mStatus == 0)
            continue;

        HRListEntry entry;
        entry.mSlot = slot;
        std::copy (record.mName, record.mName + HRListEntry::NameBytes, entry.mName.begin());
        entry.mLayoutCode = record.mLayoutCode;
        entry.mCabinetFlag = record.mCabinetFlag;
        entry.mInstrument = record.mInstrument;
        entries.push_back (buildHRListEntry (entry));
    }

    for (int slot = 0; slot < HRFamilyListSize; ++slot)
    {
        const auto& record = state.mUserBanks[0][(size_t) slot];
        if (record.mStatus == 0)
            continue;

        // User slots are numbered behind the cabinets, so slot 3 is sent as 53. Cabinet flag and
        // instrument stay at their defaults, as only the layout code is taken over.
        HRListEntry entry;
        entry.mSlot = HRFamilyListSize + slot;
        std::copy (record.mName, record.mName + HRListEntry::NameBytes, entry.mName.begin());
        entry.mLayoutCode = record.mLayoutCode;
        entries.push_back (buildHRListEntry (entry));
    }

    // Built last because the number of present slots is known only after both loops.
    std::vector<HidReport> reports { buildListCount ((int) entries.size()) };
    reports.insert (reports.end(), entries.begin(), entries.end());
    return reports;
}

HidReport SimulatedDeviceReports::status (const SimulatedDeviceState& state, int phase)
{
    DeviceStatus status;
    status.mCount = deviceStatusValueCount (state.mModel);

    // Meter-like values that rise and fall, each channel a little apart.
    for (int i = 0; i < status.mCount; ++i)
    {
        // Each value follows a triangle 64 phases long: steps 0 to 31 rise from 0 to 93, steps 32
        // to 63 fall back from 93 to 0. Index 1 runs 7 steps ahead of index 0, so at phase 60 it
        // is at step 3 and reads 9. phase must not be negative, since % keeps the sign.
        const int step = (phase + 7 * i) % 64;
        status.mValues[(size_t) i] = step < 32 ? step * 3 : (63 - step) * 3;
    }

    // Replaces one of the moving values, so it has to follow the loop; a negative index means the
    // model reports no temperature.
    if (const int index = getModelProfile (state.mModel).mTemperatureStatusIndex; index >= 0 && index < status.mCount)
        status.mValues[(size_t) index] = state.mTemperature;

    if (isHRFamily (state.mModel))
    {
        // Split into two bytes, low one first: version 3.10 is 310, sent as 54 and 1, since 1 *
        // 256 + 54 = 310.
        const int word = versionWord (state);
        status.mHasVersionWord = true;
        status.mVersionLow = word & 0xFF;
        status.mVersionHigh = (word >> 8) & 0xFF;
    }

    return buildStatus (state.mModel, status);
}
