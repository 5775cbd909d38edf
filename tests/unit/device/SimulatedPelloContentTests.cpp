// What a simulated Pello or Orlo holds for its editor page, and its preview place.
#include "data/RawImpulse.h"
#include "device/protocol/DeviceReports.h"
#include "device/protocol/HostReports.h"
#include "device/protocol/TransferFraming.h"
#include "device/sim/SimulatedPelloContent.h"
#include "support/DeviceUnderTest.h"
#include "support/SyntheticCabinet.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
using Bytes = std::vector<juce::uint8>;

// Checks the default content of a simulated device and how transfers change it. The first two
// tests examine the state from makeDefault without sending anything: what its cabinet slots and
// user banks hold, then whether each preset stays in range and refers to content that is present.
// The last test streams whole transfers built by the two report helpers, in the order name,
// header, chunks, end, and compares the device's state with a snapshot taken beforehand. The
// predicate here separates user records with a name from nameless or empty ones.
bool isNamedUserRecord (const UserImpulseRecord& record)
{
    return record.mStatus == 1 && record.getName().isNotEmpty();
}

/** The reports of a user impulse sent to a bank (5: the preview place). */
std::vector<HidReport> userImpulseReports (const juce::String& name, int bank, int slot)
{
    // The payload is one repeated byte, since the tests look at where a transfer lands and not at
    // its sound. The checksum is computed from the same bytes that the chunks carry.
    const Bytes data ((size_t) RawImpulse::Size, 0x21);
    const auto checksum = TransferFraming::userImpulseChecksum (data.data(), (int) data.size());
    std::vector<HidReport> reports { buildTransferName (name, TransferFraming::nameLength (TransferKind::PelloUserImpulse)),
                                     buildPelloTransferHeader (0, TransferKind::PelloUserImpulse, (int) data.size(), bank, slot, checksum.data(), (int) checksum.size()) };
    // The last chunk carries what is left, so it may be shorter than TransferChunkSize and nothing
    // is read past the data.
    for (int offset = 0; offset < (int) data.size(); offset += TransferChunkSize)
        reports.push_back (buildTransferChunk (data.data() + offset, juce::jmin (TransferChunkSize, (int) data.size() - offset)));
    reports.push_back (buildTransferEnd());
    return reports;
}

/** The name, the short header, the chunks and the end of a single-position cabinet. */
std::vector<HidReport> cabinetPreviewReports (const juce::String& name)
{
    const auto image = SyntheticCabinet::expectedSingleImage (1, 0);
    // The first headerBytes of the image travel inside the header report. The chunks therefore
    // start at that offset, while the size announced is still that of the whole image.
    const int headerBytes = TransferFraming::headerByteCount (TransferKind::PelloCabinet, ShortCabinetHeaderArg);
    std::vector<HidReport> reports { buildTransferName (name, 10),
                                     buildPelloTransferHeader (0, TransferKind::PelloCabinet, (int) image.size(), ShortCabinetHeaderArg, 0, image.data(), headerBytes) };
    for (int offset = headerBytes; offset < (int) image.size(); offset += TransferChunkSize)
        reports.push_back (buildTransferChunk (image.data() + offset, juce::jmin (TransferChunkSize, (int) image.size() - offset)));
    reports.push_back (buildTransferEnd());
    return reports;
}
} // namespace

TEST (SimulatedPelloContent, CabinetSlotsAndUserBanksHoldWhatThePageLists)
{
    for (auto model : { DeviceModel::Pello, DeviceModel::Orlo })
    {
        const auto state = SimulatedDeviceState::makeDefault (model);
        std::set<int> instruments, layouts;
        int present = 0, pastTheTable = 0, flagged = 0;

        for (int slot = 0; slot < PelloCabinetSlotCount; ++slot)
        {
            const auto& record = state.mCabinetSlots[(size_t) slot];
            // Status 0 marks an empty slot, which has no name or layout to check.
            if (record.mStatus == 0)
                continue;

            ++present;
            EXPECT_TRUE (record.getName().isNotEmpty()) << slot;
            EXPECT_LE (record.getName().length(), 10) << slot;
            instruments.insert (record.mInstrument);
            layouts.insert (record.mLayoutCode);
            // Listed layout codes run from 0 to 12, so 13 or more counts as past the table.
            pastTheTable += record.mLayoutCode >= 13 ? 1 : 0;
            flagged += record.mCabinetFlag != 0 ? 1 : 0;
        }

        // Guitar and bass cabinets of all 13 listed layouts, one past the table, some empty slots.
        EXPECT_GT (present, 20);
        EXPECT_LT (present, PelloCabinetSlotCount);
        EXPECT_EQ (instruments, (std::set<int> { 0, 1 }));
        // A set counts a code as 0 or 1, so this tests presence, not how many cabinets share a
        // layout.
        for (int code = 0; code <= 12; ++code)
            EXPECT_EQ (layouts.count (code), code == 8 ? 0u : 1u) << code; // 8 is the error picture
        EXPECT_EQ (pastTheTable, 1);
        EXPECT_GT (flagged, 0);

        std::array<int, UserBankCount> named {};
        int longest = 0, nameless = 0;
        for (int bank = 0; bank < UserBankCount; ++bank)
            for (const auto& record : state.mUserBanks[(size_t) bank])
            {
                named[(size_t) bank] += isNamedUserRecord (record) ? 1 : 0;
                // A record can be present and still have no name. It is counted apart from the
                // empty entries, which have another status.
                nameless += record.mStatus == 1 && record.getName().isEmpty() ? 1 : 0;
                longest = juce::jmax (longest, record.getName().length());
            }

        // The strict order implies minimum sizes: at least one named record in the third bank, two
        // in the second and three in the first.
        EXPECT_GT (named[0], named[1]);
        EXPECT_GT (named[1], named[2]);
        EXPECT_GT (named[2], 0);
        EXPECT_EQ (named[3], 0);
        EXPECT_EQ (longest, 58);
        EXPECT_EQ (nameless, 1);
        EXPECT_EQ (state.mUserBanks[1][5].mStatus, 0); // a gap in bank 2
    }
}

TEST (SimulatedPelloContent, PresetsAndTheEditBufferHoldSaneDeviceValues)
{
    // Device-form ranges worked out from the parameter table: a slider sends its value minus its
    // minimum, percentages travel as 0..127, lists as their row.
    struct Range
    {
        int lo, hi;
    };
    // Indexed by parameter row, with both bounds inclusive. Row 1, for example, accepts the eight
    // values 0 to 7.
    const Range ranges[25] = {
        { 0, 1 },
        { 0, 7 },
        { 0, 30 },
        { 0, 127 },
        { 0, 127 },
        { 0, 1 },
        { 0, 1 },
        { 0, 4 },
        { 0, 31 },
        { 0, 127 },
        { 0, 127 },
        { 0, 127 },
        { 0, 127 },
        { 0, 7 },
        { 0, 127 },
        { 0, 127 },
        { 0, 1 },
        { 0, 1 },
        { 0, 1 },
        { 0, 40 },
        { 0, 40 },
        { 0, 40 },
        { 0, 40 },
        { 0, 40 },
        { 0, 95 },
    };

    const auto state = SimulatedDeviceState::makeDefault (DeviceModel::Pello);
    // Equal presets collapse into one element, so the size of this set shows whether any two slots
    // match.
    std::set<std::vector<int>> distinct;
    std::set<int> sources, amps, microphones;

    for (int slot = 0; slot < PresetSlotCount; ++slot)
    {
        SCOPED_TRACE (slot);
        const auto& values = state.mPresets[(size_t) slot].mValues;
        distinct.insert (std::vector<int> (values.begin(), values.begin() + 25));

        for (int row = 0; row < 25; ++row)
        {
            EXPECT_GE (values[(size_t) row], ranges[row].lo) << row;
            EXPECT_LE (values[(size_t) row], ranges[row].hi) << row;
        }

        // The cabinet a preset plays is in the device: a listed factory slot, or a named bank entry.
        const auto& cabinet = state.mCabinetSlots[(size_t) values[8]];
        EXPECT_NE (cabinet.mStatus, 0);
        EXPECT_LT (cabinet.mLayoutCode, 13);
        const int source = values[7];
        // Source 0 is the factory cabinet. A higher source picks bank source - 1, and each bank
        // has its own entry row from row 9 on: source 2 reads mUserBanks[1] at the entry in
        // values[10].
        if (source > 0)
            EXPECT_TRUE (isNamedUserRecord (state.mUserBanks[(size_t) source - 1][(size_t) values[(size_t) (8 + source)]]));

        sources.insert (source);
        amps.insert (values[1]);
        microphones.insert (values[13]);
    }

    EXPECT_EQ (distinct.size(), (size_t) PresetSlotCount);
    // The range table also admits source 4, but the presets must not use it: that bank has no
    // named record.
    EXPECT_EQ (sources, (std::set<int> { 0, 1, 2, 3 }));
    // Rows 1 and 13 admit eight values each, so eight distinct ones mean that every value occurs
    // in some preset.
    EXPECT_EQ (amps.size(), 8u);
    EXPECT_EQ (microphones.size(), 8u);

    // The edit buffer plays preset 0, the set-up level at 0 dB of its -95..12 range.
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ (state.mParameters[(size_t) row], state.mPresets[0].mValues[(size_t) row]) << row;
    // Row 25 lies outside the 25 preset rows compared above. Its device form is the value minus
    // the minimum: 0 - (-95) = 95.
    EXPECT_EQ (state.mParameters[25], 95);
}

TEST (SimulatedPelloContent, PreviewsPlayFromThePreviewPlaceAndAreNotKept)
{
    DeviceUnderTest pello (DeviceModel::Pello);
    const auto before = pello.mDevice->getState();
    EXPECT_FALSE (before.mPreview.mLoaded);

    // Sends a whole transfer, then judges it by the last reply alone: byte 1 must be the reply
    // type and byte 2 the finished code. No reply at all counts as failure.
    const auto finishes = [&pello] (const std::vector<HidReport>& reports)
    {
        for (const auto& report : reports)
            pello.write (report);
        const auto replies = pello.received();
        return ! replies.empty() && replies.back()[1] == (int) InReport::Reply && replies.back()[2] == (int) ReplyCode::TransferFinished;
    };

    // A user impulse sent to bank 5, slot 0.
    EXPECT_TRUE (finishes (userImpulseReports ("Hall take two", 5, 0)));
    auto state = pello.mDevice->getState();
    EXPECT_TRUE (state.mPreview.mLoaded);
    EXPECT_EQ (state.mPreview.mKind, TransferKind::PelloUserImpulse);
    EXPECT_EQ (state.mPreview.mName, "Hall take two");
    // The preview must leave the stored entries alone, so each name is compared with the snapshot
    // from before the first write.
    for (int bank = 0; bank < UserBankCount; ++bank)
        for (int entry = 0; entry < UserBankSize; ++entry)
            EXPECT_EQ (state.mUserBanks[(size_t) bank][(size_t) entry].getName(), before.mUserBanks[(size_t) bank][(size_t) entry].getName());

    // A cabinet in its single-position form.
    EXPECT_TRUE (finishes (cabinetPreviewReports ("Green 4x12")));
    state = pello.mDevice->getState();
    EXPECT_EQ (state.mPreview.mKind, TransferKind::PelloCabinet);
    EXPECT_EQ (state.mPreview.mName, "Green 4x12");
    EXPECT_EQ (state.mPreview.mCount, 2);
    for (int slot = 0; slot < PelloCabinetSlotCount; ++slot)
        EXPECT_EQ (state.mCabinetSlots[(size_t) slot].getName(), before.mCabinetSlots[(size_t) slot].getName());

    // A user impulse for bank 4 is stored there, and the preview place keeps what it plays.
    EXPECT_TRUE (finishes (userImpulseReports ("Stored", 4, 0)));
    state = pello.mDevice->getState();
    // Bank numbers in the header start at 1, so bank 4 is index 3 here.
    EXPECT_EQ (state.mUserBanks[3][0].getName(), "Stored");
    // The name is still that of the cabinet, which had itself replaced the first impulse in the
    // single preview place.
    EXPECT_EQ (state.mPreview.mName, "Green 4x12");
}
