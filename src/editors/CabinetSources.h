#pragma once

#include "device/DeviceRecords.h"
#include <vector>

/** The cabinet sources of the HR-310 and KS-640 pages, without widgets: which entries the
    cabinet list shows, which one a source button selects, what the side labels say, and how
    the device's source value turns into the page's source. Device values used as indexes are
    checked here: out of range they select nothing and name nothing. */
namespace CabinetSources
{
using CabinetSlots = std::array<ImpulseRecord, CabinetSlotCount>;
using UserBank = std::array<UserImpulseRecord, UserBankSize>;

// The page's cabinet source (what the list shows)
constexpr int NoInstrument = -1; // the device's cabinet is neither a guitar nor a bass one
constexpr int Guitar = 0;
constexpr int Bass = 1;
constexpr int User = 2; // user bank 1; 3..5 are banks 2..4
constexpr int UserButton = 6; // the "CabType" of the user source button
constexpr int NoSource = 8; // the device reports no source

// The device's source value (row 4 on the HR-310)
constexpr int DeviceFactory = 0;
constexpr int DeviceUser = 1;

constexpr int UserIdBase = 200; // list id - 1 of user record r of bank b: 200 b + r
constexpr int NameLength = 10;
constexpr int RecordsPerList = HRFamilyListSize;

struct Entry
{
    int mId = 0;
    juce::String mText;
};

/** The entries of the cabinet list for a category: factory slots of an instrument (0, 1),
    the records of user bank category - 1 (2..5); nothing for any other category. */
std::vector<Entry> entriesFor (int category, const CabinetSlots& slots, const std::array<UserBank, UserBankCount>& banks);

/** Whether the category fills the list (and so sets the listed category). */
bool fillsList (int category);

/** The 10-character name of a slot or record. */
juce::String shortName (const ImpulseRecord& record);
juce::String shortName (const UserImpulseRecord& record);

/** The slot (factory sources) or user id (200 + record) that a source button selects: the one
    named as remembered, else the first listed one of that source; -1 when the source lists
    nothing. */
int selectionFor (int source, const juce::String& remembered, const CabinetSlots& slots, const UserBank& bank1);

/** The instrument of a factory slot, or NoInstrument for a slot outside the memory. */
int instrumentOf (int slot, const CabinetSlots& slots);

/** The record of a factory slot, or null outside the memory. */
const ImpulseRecord* slotRecord (int slot, const CabinetSlots& slots);

/** What the page does when the device's source value changes. */
struct SourceFollow
{
    int mCabinetSource = NoSource;
    bool mRefill = false; // refill the list (else it stays as it was)
    int mSelection = -1; // list id - 1 to select
};

/** The device's source value with the side's cabinet slot and user record: factory (0) lists
    the guitar cabinets at the slot (the cabinet rule moves to the bass list on its next tick
    when the slot holds a bass cabinet); user (1) lists bank 1 at the record; 2 and anything
    negative is no source and leaves the list; 3 and above list user banks 2..4, selecting
    nothing. */
SourceFollow followSource (int sourceValue, int cabinetSlot, int userRecord);

struct SideLabels
{
    juce::String mCabinet;
    juce::String mMicrophone;
};

/** The labels of one side from its raw source, slot, user record and microphone values. */
SideLabels labelsFor (int sourceValue, int cabinetSlot, int userRecord, int microphone, const CabinetSlots& slots, const UserBank& bank1);

inline const char* const NotFound = "Not found";

/** What the cabinet column of a page shows. */
struct CabinetView
{
    enum class Picture
    {
        None,
        Placeholder, // the list is empty
        UserImpulse, // a user bank is listed
        Cabinet // the positioner's picture of the factory cabinet
    };

    int mPanel = 0; // the source panel: 0 no source, 1 factory, 2 user
    Picture mPicture = Picture::None;
    bool mMicrophone = false; // the microphone's picture (a listed factory cabinet)
};

/** The column for the page's source, the category the list was filled for (-1: that fill
    selected nothing) and whether the list is empty. */
CabinetView viewFor (int source, int listedCategory, bool listEmpty);
} // namespace CabinetSources
