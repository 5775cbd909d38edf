/*
 * Checks how the factory cabinet slots and user records become what the page shows: list entries,
 * the selection behind a source button, the source the device reports, and the side labels. Most
 * tests start from one filled memory, made by sampleMemory, and pass its slots with either all its
 * banks or the first one. Two numberings meet here: a selection counts from zero, while a list
 * entry's id is one higher. User records sit at 200 and up in both, so a selection of 202 belongs
 * to the entry with id 203.
 */
#include "editors/CabinetSources.h"
#include <gtest/gtest.h>

namespace
{
using namespace CabinetSources;

struct Memory
{
    CabinetSlots mSlots {};
    std::array<UserBank, UserBankCount> mBanks {};

    void cabinet (int slot, const char* name, int layout, int instrument, juce::uint8 status = 1)
    {
        auto& record = mSlots[(size_t) slot];
        record.mStatus = status;
        record.setName (name);
        record.mLayoutCode = (juce::uint8) layout;
        record.mInstrument = (juce::uint8) instrument;
    }

    // Fills the first bank alone, which is the one the tests below pass on as bank1.
    void user (int record, const char* name)
    {
        auto& entry = mBanks[0][(size_t) record];
        entry.mStatus = 1;
        entry.setName (name);
    }
};

Memory sampleMemory()
{
    Memory memory;
    memory.cabinet (0, "Brit", 6, Guitar);
    memory.cabinet (1, "Fridge", 3, Bass);
    memory.cabinet (2, "Open", 4, Guitar);
    memory.cabinet (3, "Punch", 1, Bass);
    memory.cabinet (4, "Odd", 5, 7); // an instrument the page does not know
    memory.cabinet (5, "Hidden", 5, Guitar, 2); // present, but not listed (status other than 1)
    memory.user (0, "My Room");
    memory.user (2, "Hall IR");
    return memory;
}

// Reduces entries to their ids, so a whole list, its order included, can be compared in one check.
std::vector<int> idsOf (const std::vector<Entry>& entries)
{
    std::vector<int> ids;
    for (const auto& entry : entries)
        ids.push_back (entry.mId);
    return ids;
}
} // namespace

TEST (CabinetSources, ListsTheCabinetsOfOneSource)
{
    const auto memory = sampleMemory();

    const auto guitars = entriesFor (Guitar, memory.mSlots, memory.mBanks);
    // Slots 0 and 2 give ids 1 and 3. Slot 5 is a guitar cabinet too, but its status of 2 keeps it
    // out.
    EXPECT_EQ (idsOf (guitars), (std::vector<int> { 1, 3 }));
    EXPECT_EQ (guitars[0].mText, "4x12 : Brit");
    EXPECT_EQ (idsOf (entriesFor (Bass, memory.mSlots, memory.mBanks)), (std::vector<int> { 2, 4 }));
    // An id is 200 + record + 1, so records 0 and 2 give 201 and 203 and the unused record 1
    // leaves a gap.
    EXPECT_EQ (idsOf (entriesFor (User, memory.mSlots, memory.mBanks)), (std::vector<int> { 201, 203 }));
    EXPECT_TRUE (entriesFor (NoInstrument, memory.mSlots, memory.mBanks).empty());
    EXPECT_TRUE (entriesFor (NoSource, memory.mSlots, memory.mBanks).empty());
}

TEST (CabinetSources, ASourceButtonSelectsTheRememberedCabinetElseTheFirstOfItsSource)
{
    const auto memory = sampleMemory();
    const auto& bank1 = memory.mBanks[0];

    // The remembered name wins over the first bass cabinet: "Punch" is in slot 3, while "Fridge"
    // in slot 1 comes first.
    EXPECT_EQ (selectionFor (Bass, "Punch", memory.mSlots, bank1), 3);
    // Nothing remembered for the bass yet (the page started on a guitar cabinet): the first
    // bass cabinet, so that the choice sticks.
    EXPECT_EQ (selectionFor (Bass, "", memory.mSlots, bank1), 1);
    // A remembered name that no cabinet has any more counts like none, so the first guitar
    // cabinet, slot 0, is chosen.
    EXPECT_EQ (selectionFor (Guitar, "Gone", memory.mSlots, bank1), 0);
    EXPECT_EQ (selectionFor (User, "Hall IR", memory.mSlots, bank1), 202);
    EXPECT_EQ (selectionFor (User, "", memory.mSlots, bank1), 200);
    // With no bass cabinet in the slots there is nothing to fall back on, which gives -1.
    EXPECT_EQ (selectionFor (Bass, "", Memory().mSlots, bank1), -1);
}

TEST (CabinetSources, TheDeviceSourceValueDecidesTheList)
{
    struct Case
    {
        int mSource;
        int mExpectedSource;
        bool mRefill;
        int mSelection;
    };

    // The 7 and 3 passed below are the factory slot and the user record: source 0 selects 7,
    // source 1 selects 200 + 3. Source 2 and negative values leave the list alone, while 3 and 127
    // refill it for value + 1 with nothing selected.
    for (const auto& each : { Case { 0, Guitar, true, 7 },
                              Case { 1, User, true, 203 },
                              Case { 2, NoSource, false, -1 },
                              Case { -1, NoSource, false, -1 },
                              Case { 3, 4, true, -1 },
                              Case { 127, 128, true, -1 } })
    {
        const auto follow = followSource (each.mSource, 7, 3);
        EXPECT_EQ (follow.mCabinetSource, each.mExpectedSource) << each.mSource;
        EXPECT_EQ (follow.mRefill, each.mRefill) << each.mSource;
        EXPECT_EQ (follow.mSelection, each.mSelection) << each.mSource;
    }
}

TEST (CabinetSources, SideLabelsNameTheCabinetAndMicrophone)
{
    const auto memory = sampleMemory();
    const auto& bank1 = memory.mBanks[0];

    auto labels = labelsFor (0, 1, 0, 6, memory.mSlots, bank1);
    EXPECT_EQ (labels.mCabinet, "Fridge");
    EXPECT_EQ (labels.mMicrophone, "Dynamic 57");

    labels = labelsFor (0, 9, 0, 0, memory.mSlots, bank1);
    EXPECT_EQ (labels.mCabinet, "Not found");

    // Source 1 takes the third argument, record 2, and ignores the slot. The microphone stays
    // blank although a valid 6 is passed.
    labels = labelsFor (1, 0, 2, 6, memory.mSlots, bank1);
    EXPECT_EQ (labels.mCabinet, "Hall IR");
    EXPECT_EQ (labels.mMicrophone, "");

    labels = labelsFor (1, 0, 1, 6, memory.mSlots, bank1);
    EXPECT_EQ (labels.mCabinet, "Not found");

    labels = labelsFor (2, 0, 0, 6, memory.mSlots, bank1);
    EXPECT_EQ (labels.mCabinet, "");
    EXPECT_EQ (labels.mMicrophone, "");
}

TEST (CabinetSources, DeviceValuesOutsideTheTablesNameNothing)
{
    const auto memory = sampleMemory();
    const auto& bank1 = memory.mBanks[0];

    // These values serve as slot, record and microphone alike, so a lookup has to check its range
    // before it indexes a table.
    for (int value : { -1, 50, 127, 100000 })
    {
        const auto factory = labelsFor (0, value, value, value, memory.mSlots, bank1);
        EXPECT_EQ (factory.mCabinet, "Not found") << value;
        EXPECT_EQ (factory.mMicrophone, "") << value;
        EXPECT_EQ (labelsFor (1, value, value, value, memory.mSlots, bank1).mCabinet, "Not found") << value;
        EXPECT_EQ (instrumentOf (value, memory.mSlots), NoInstrument) << value;
        EXPECT_EQ (slotRecord (value, memory.mSlots), nullptr) << value;
    }
}
