/*
 * Turns raw device values and impulse records into what a page's cabinet column shows.
 * followSource maps a device source value to a category and a selection, entriesFor fills the list
 * for a category, and selectionFor picks the entry a source button lands on. Selections are
 * counted as list id minus 1: the slot for a factory cabinet, 200 plus the record for user bank 1.
 * Nothing is kept between calls, so a result depends on the arguments alone.
 */
#include "CabinetSources.h"
#include "data/ModelCatalogue.h"

namespace CabinetSources
{
namespace
{
    constexpr juce::uint8 ListedStatus = 1;

    // Wider than ListedStatus: a record with status 2 can still match a remembered name in
    // selectionFor, though its fallback needs status 1.
    bool isPresent (juce::uint8 status) { return status != 0 && status != 0xFF; }

    bool isListedFactory (const ImpulseRecord& record, int instrument)
    {
        return record.mStatus == ListedStatus && record.mInstrument == instrument;
    }

    bool isListedUser (const UserImpulseRecord& record)
    {
        return record.mStatus == ListedStatus && shortName (record).isNotEmpty();
    }

    bool isInside (int index, int size) { return index >= 0 && index < size; }
} // namespace

juce::String shortName (const ImpulseRecord& record) { return record.getName().substring (0, NameLength); }
juce::String shortName (const UserImpulseRecord& record) { return record.getName().substring (0, NameLength); }

bool fillsList (int category) { return category >= Guitar && category <= UserButton; }

std::vector<Entry> entriesFor (int category, const CabinetSlots& slots, const std::array<UserBank, UserBankCount>& banks)
{
    std::vector<Entry> entries;

    if (category == Guitar || category == Bass)
    {
        for (int i = 0; i < RecordsPerList; ++i)
        {
            const auto& record = slots[(size_t) i];
            // Ids follow the slot, not the position in the list, so a skipped slot leaves a gap in
            // the ids.
            if (isListedFactory (record, category))
                entries.push_back ({ i + 1, juce::String (getCabinetLayoutName (record.mLayoutCode)) + " : " + shortName (record) });
        }
    }
    else if (category >= User && category < User + UserBankCount)
    {
        // A user category is one above its bank number, while the array starts at 0: category 3 is
        // bank 2, held in banks[1], where record 5 gets id 406.
        const int bank = category - 1;
        const auto& records = banks[(size_t) bank - 1];
        for (int i = 0; i < RecordsPerList; ++i)
            if (isListedUser (records[(size_t) i]))
                entries.push_back ({ UserIdBase * bank + 1 + i, shortName (records[(size_t) i]) });
    }

    return entries;
}

int selectionFor (int source, const juce::String& remembered, const CabinetSlots& slots, const UserBank& bank1)
{
    int first = -1;

    if (source == Guitar || source == Bass)
    {
        for (int i = 0; i < RecordsPerList; ++i)
        {
            const auto& record = slots[(size_t) i];
            // A name match returns at once, even when a fallback was already noted, so the
            // remembered cabinet wins over an earlier listed one.
            if (isPresent (record.mStatus) && record.mInstrument == source && shortName (record) == remembered)
                return i;
            if (first < 0 && isListedFactory (record, source))
                first = i;
        }
        return first;
    }

    if (source == User)
    {
        for (int i = 0; i < RecordsPerList; ++i)
        {
            const auto& record = bank1[(size_t) i];
            if (isPresent (record.mStatus) && shortName (record) == remembered)
                return UserIdBase + i;
            if (first < 0 && isListedUser (record))
                first = UserIdBase + i;
        }
    }

    return first;
}

const ImpulseRecord* slotRecord (int slot, const CabinetSlots& slots)
{
    return isInside (slot, RecordsPerList) ? &slots[(size_t) slot] : nullptr;
}

int instrumentOf (int slot, const CabinetSlots& slots)
{
    const auto* record = slotRecord (slot, slots);
    return record != nullptr ? (int) record->mInstrument : NoInstrument;
}

SourceFollow followSource (int sourceValue, int cabinetSlot, int userRecord)
{
    if (sourceValue == DeviceFactory)
        return { Guitar, true, cabinetSlot };

    // A negative record stays -1; added to the base it would give 199, a number below the user
    // range.
    if (sourceValue == DeviceUser)
        return { User, true, userRecord < 0 ? -1 : UserIdBase + userRecord };

    if (sourceValue < 0 || sourceValue == 2)
        return { NoSource, false, -1 };

    return { sourceValue + 1, true, -1 };
}

SideLabels labelsFor (int sourceValue, int cabinetSlot, int userRecord, int microphone, const CabinetSlots& slots, const UserBank& bank1)
{
    SideLabels labels;

    if (sourceValue == DeviceFactory)
    {
        // A slot outside the memory and a record with an empty name end the same way, as NotFound.
        const auto* record = slotRecord (cabinetSlot, slots);
        const auto name = record != nullptr ? shortName (*record) : juce::String();
        labels.mCabinet = name.isNotEmpty() ? name : juce::String (NotFound);
        if (isInside (microphone, MicrophoneCount))
            labels.mMicrophone = MicrophoneShortNames[(size_t) microphone];
    }
    else if (sourceValue == DeviceUser)
    {
        const auto name = isInside (userRecord, RecordsPerList) ? shortName (bank1[(size_t) userRecord]) : juce::String();
        labels.mCabinet = name.isNotEmpty() ? name : juce::String (NotFound);
    }

    return labels;
}
CabinetView viewFor (int source, int listedCategory, bool listEmpty)
{
    const bool factory = source == Guitar || source == Bass;
    const bool user = source == User || source == UserButton;

    CabinetView view;
    // A listed category of -1 closes the panel whatever the source is.
    view.mPanel = listedCategory == -1 ? 0 : factory ? 1
                                         : user      ? 2
                                                     : 0;
    // Emptiness is tested first, so an empty user bank shows the placeholder. The picture then
    // follows the listed category, not the source.
    if (listEmpty)
        view.mPicture = CabinetView::Picture::Placeholder;
    else if (listedCategory > Bass)
        view.mPicture = CabinetView::Picture::UserImpulse;
    else if (listedCategory != -1)
        view.mPicture = CabinetView::Picture::Cabinet;
    view.mMicrophone = factory && ! listEmpty && listedCategory != -1;
    return view;
}
} // namespace CabinetSources
