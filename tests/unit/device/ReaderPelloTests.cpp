/*
 * Checks how the reader handles the reports of the Pello protocol, which the Orlo shares. A table
 * covers single reports and the state, acknowledgement and commands they lead to. The other tests
 * follow longer exchanges: reply codes that steer a waiting writer, and impulse entries that
 * gather in a receive copy until a list-ready reply publishes their bank. Payload bytes are read
 * as signed, so 0xFF stands for -1 and is refused as an index. Unwritten parameter and status
 * values read -1.
 */
#include "device/ParameterStores.h"
#include "support/ReaderFixture.h"

using ReaderPello = ReaderFixture;

TEST_F (ReaderPello, EveryReportHasItsEffect)
{
    auto nameReport = withBytes (deviceReport (3, { 7 }), 3, textBytes ("ABCDEFGHIJKLMNOP"));
    // The name fills bytes 3 to 60, so the 'y' in byte 61 is the first one that must not be read.
    auto impulseName = withBytes (deviceReport (4, { 15 }), 3, std::vector<int> (58, 'x'));
    impulseName[61] = 'y'; // beyond the 58-byte field

    std::vector<int> blockBytes;
    for (int i = 0; i < 25; ++i)
        blockBytes.push_back (i - 12); // signed values
    auto block = withBytes (deviceReport (2, { 99 }), 3, blockBytes);

    const std::vector<ReaderCase> cases {
        { "parameter change, signed value", { deviceReport (1, { 5, 0xF4 }) }, true, [] (CentralModel& central)
          {
              // 0xF4 is 244, which as a signed byte is 244 - 256 = -12.
              EXPECT_EQ (getRawParameter (5), -12);
              EXPECT_TRUE (central.mParametersChanged);
              EXPECT_FALSE (central.mPresetSelectionChanged);
          } },
        { "parameter change of the selected preset", { deviceReport (1, { 28, 4 }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (getRawParameter (28), 4);
              // Row 28 holds the selected preset, so a change there raises a second flag besides
              // the usual one.
              EXPECT_TRUE (central.mPresetSelectionChanged);
          } },
        { "stored preset block is kept, not stored", { block }, true, [this] (CentralModel& central)
          {
              const auto values = mReader.getBlockValues();
              for (int i = 0; i < 25; ++i)
                  EXPECT_EQ (values[(size_t) i], i - 12);
              EXPECT_TRUE (mReader.mBlockReceived);
              // Position 0 was sent as -12, so -1 in both stores shows that the block went to the
              // reader's own buffer alone.
              EXPECT_EQ (getRawParameter (0), -1);
              EXPECT_EQ (getRawPresetParameter (0), -1);
              EXPECT_FALSE (central.mParametersChanged);
          } },
        { "preset name cut to 12 bytes", { nameReport }, true, [this] (CentralModel& central)
          {
              EXPECT_EQ (central.getPresetName (7), "ABCDEFGHIJKL");
              EXPECT_EQ (mReader.getLastName(), "ABCDEFGHIJKL");
              EXPECT_TRUE (central.mNamesChanged);
              // Slot 7 arrived, but the names count as complete only when slot 99 does.
              EXPECT_FALSE (mReader.mNamesComplete);
          } },
        { "name of slot 99 completes the names", { withBytes (deviceReport (3, { 99 }), 3, textBytes ("LAST")) }, true, [this] (CentralModel& central)
          {
              EXPECT_EQ (central.getPresetName (99), "LAST");
              EXPECT_TRUE (mReader.mNamesComplete);
          } },
        { "name of a slot outside the names is dropped", { withBytes (deviceReport (3, { 0xFF }), 3, textBytes ("BAD")), withBytes (deviceReport (3, { 101 }), 3, textBytes ("BAD")) }, true, [this] (CentralModel& central)
          {
              for (const auto& name : central.getPresetNames())
                  EXPECT_TRUE (name.isEmpty());
              // The slot is checked before anything is kept, so not even the reader's last name
              // may change. The report is still acknowledged.
              EXPECT_NE (mReader.getLastName(), "BAD");
              EXPECT_FALSE (central.mNamesChanged);
          } },
        { "impulse name reply", { impulseName }, true, [this] (CentralModel&)
          { EXPECT_EQ (mReader.getImpulseName(), juce::String::repeatedString ("x", 58)); } },
        { "status values 0..3", { deviceReport (5, { 1, 0xFE, 3, 127 }) }, true, [] (CentralModel&)
          {
              EXPECT_EQ (getStatusValue (0), 1);
              EXPECT_EQ (getStatusValue (1), -2);
              EXPECT_EQ (getStatusValue (2), 3);
              EXPECT_EQ (getStatusValue (3), 127);
              // A Pello status has four values; the zero bytes behind them must not be stored as
              // further ones.
              EXPECT_EQ (getStatusValue (4), -1);
          } },
        { "list count", { deviceReport (7, { 100, 20 }) }, true, [this] (CentralModel&)
          {
              // The counts are added, 100 + 20 = 120. A new count also starts the received entries
              // at 0.
              EXPECT_EQ (mReader.mExpectedEntries, 120);
              EXPECT_EQ (mReader.mReceivedEntries, 0);
          } },
        { "firmware progress", { deviceReport (8, { 1, 5, 3, 4 }) }, true, [this] (CentralModel&)
          { EXPECT_FLOAT_EQ (mReader.mProgress, 0.75f); } },
        { "progress with a total of 0 changes nothing", { deviceReport (8, { 1, 5, 3, 0 }) }, true, [this] (CentralModel&)
          { EXPECT_FLOAT_EQ (mReader.mProgress, 0.0f); } },
        { "device information in normal mode starts the queries", { deviceReport (11, { 2, 1, 0, 2, 7, 4 }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (central.mDeviceMode, DeviceMode::Normal);
              // Model code 4 turns the selected Pello into an Orlo, which is allowed because both
              // speak the same protocol.
              EXPECT_EQ (central.mDeviceModel, DeviceModel::Orlo);
              EXPECT_EQ (central.mDeviceVersion.load().getFirmwareMajor(), 2);
              EXPECT_EQ (central.mDeviceVersion.load().getFirmwareMinor(), 7);
              // Combined as 2 * 100 + 7.
              EXPECT_EQ (central.getFirmwareVersion(), 207);
          },
          CommandList { { 8, 7 }, { 9 }, { 10 }, { 11 } } },
        { "device information in update mode asks for nothing", { deviceReport (11, { 1, 1, 0, 2, 7, 3 }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mDeviceMode, DeviceMode::Update); } },
        { "device information never switches the protocol family", { deviceReport (11, { 2, 1, 0, 2, 7, 1 }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mDeviceModel, DeviceModel::Pello); },
          CommandList { { 8, 7 }, { 9 }, { 10 }, { 11 } } },
        { "unknown mode byte is ignored", { deviceReport (11, { 9, 1, 0, 2, 7, 3 }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mDeviceMode, DeviceMode::Normal); } },
        { "no-op", { deviceReport (127, {}) }, true, [] (CentralModel&) {} },
        { "unknown types are ignored", { deviceReport (9, { 1, 2 }), deviceReport (12, {}), deviceReport (0, {}), deviceReport (200, { 5 }) }, false, [] (CentralModel& central)
          {
              // None of the unknown types may fall through to a known handler: 9 carries a number
              // and a value, just like a parameter change would.
              EXPECT_EQ (getRawParameter (1), -1);
              EXPECT_EQ (getStatusValue (0), -1);
              EXPECT_FALSE (central.mParametersChanged);
          } },
    };

    runCases (DeviceModel::Pello, DeviceMode::Normal, cases);
}

TEST_F (ReaderPello, RepliesDriveTheWriterAndThePages)
{
    struct ReplyCase
    {
        int mCode;
        // Whether the reader asks the writer to acknowledge this reply to the device. It is not
        // the device's own acknowledgement of a transfer, which mAckReceivedAfter covers.
        bool mAcknowledged;
        bool mOperationDone;
        bool mDroppedAfter;
        // The wait ends only with code 112. After a reset the transfer is marked as dropped, but
        // the writer still counts as awaiting.
        bool mAwaitingAfter;
        bool mAckReceivedAfter;
    };

    const ReplyCase cases[] {
        { 13, true, true, false, true, false }, // transfer finished
        { 112, false, false, false, false, true }, // transfer acknowledged while awaited
        { 113, false, false, true, true, false }, // transfer reset: the writer gives it up
        { 102, false, false, false, true, false }, // ignored
        { 14, true, false, false, true, false }, // any other code: acknowledged only
        { 101, true, false, false, true, false }, // an HR-310 reply means nothing here
    };

    for (const auto& reply : cases)
    {
        SCOPED_TRACE (reply.mCode);
        selectDevice (DeviceModel::Pello);
        mReader.mOperationDone = false;
        // Each code has to meet a waiting writer, and a request left over from the code before is
        // then taken away, so the check below sees this reply alone.
        mWriter.awaitAcknowledge();
        mWriter.takeAcknowledge();

        feed (deviceReport (4, { reply.mCode, 7 }));

        EXPECT_EQ (mWriter.takeAcknowledge(), reply.mAcknowledged);
        EXPECT_EQ (mReader.mOperationDone.load(), reply.mOperationDone);
        EXPECT_EQ (mWriter.isTransferDropped(), reply.mDroppedAfter);
        EXPECT_EQ (mWriter.isAwaitingAcknowledge(), reply.mAwaitingAfter);
        EXPECT_EQ (mWriter.isAcknowledged(), reply.mAckReceivedAfter);
        // Row 64 is where an HR-310 stores the preset of reply 101. The 7 sent along must not get
        // there on a Pello.
        EXPECT_EQ (getRawParameter (64), -1);
    }

    // An acknowledgement nobody waits for is dropped.
    mWriter.awaitNothing();
    feed (deviceReport (4, { 112 }));
    EXPECT_FALSE (mWriter.isAcknowledged());
}

TEST_F (ReaderPello, ListsBecomeVisibleOnlyWithTheirListReadyReply)
{
    selectDevice (DeviceModel::Pello);
    auto& central = model();

    // Cabinet entry 3 in two parts, user bank 2 entry 5, and entries outside the arrays.
    std::vector<int> first (60), second (60), user (60);
    for (int i = 0; i < 60; ++i)
    {
        // Byte 0 is the status and must not be 0, which would mean an empty entry. The two parts
        // count in opposite directions, so swapped or shifted halves show up.
        first[(size_t) i] = i == 0 ? 1 : 100 + i;
        second[(size_t) i] = 200 - i;
        user[(size_t) i] = i == 0 ? 3 : 'a' + i % 26;
    }

    // Byte 2 is the bank, byte 3 the entry and byte 4 the part; the 60 data bytes fill bytes 5 to
    // 64.
    feed (withBytes (deviceReport (6, { 0, 3, 0 }), 5, first));
    feed (withBytes (deviceReport (6, { 0, 3, 1 }), 5, second));
    feed (withBytes (deviceReport (6, { 2, 5, 0 }), 5, user));
    // Entry 50 is the first one past the end, 0xFF reads as -1 and 0x80 as -128, and bank 5 does
    // not exist. All of them have to be dropped without a write.
    feed (withBytes (deviceReport (6, { 0, 50, 0 }), 5, first));
    feed (withBytes (deviceReport (6, { 0, 0xFF, 0 }), 5, first));
    feed (withBytes (deviceReport (6, { 2, 0x80, 0 }), 5, user));
    feed (withBytes (deviceReport (6, { 5, 1, 0 }), 5, user));
    feed (withBytes (deviceReport (6, { 2, 6, 1 }), 5, user)); // user banks carry nothing in part 1

    EXPECT_TRUE (mWriter.takeAcknowledge());
    EXPECT_EQ (central.getImpulseSlots()[3].mStatus, 0);
    // Still 0xFF, the mark of a bank never refreshed, although its entry 5 has been received.
    EXPECT_EQ (central.getUserBank (2)[5].mStatus, 0xFF);

    mNow = 7000;
    feed (deviceReport (4, { 16, 0 }));
    const auto cabinet = central.getImpulseSlots()[3];
    // Compared as raw bytes, because the two parts lie back to back in the record: part 0 in bytes
    // 0 to 59 and part 1 in bytes 60 to 119.
    const auto* bytes = reinterpret_cast<const juce::uint8*> (&cabinet);
    for (int i = 0; i < 60; ++i)
    {
        EXPECT_EQ (bytes[i], first[(size_t) i]) << i;
        EXPECT_EQ (bytes[60 + i], second[(size_t) i]) << i;
    }
    EXPECT_EQ (mReader.mListTimes[0], 7000);
    EXPECT_EQ (mReader.mListTimes[2], 0);
    // Publishing bank 0 must not publish the user bank, whose entry is waiting as well.
    EXPECT_EQ (central.getUserBank (2)[5].mStatus, 0xFF);

    mNow = 8000;
    feed (deviceReport (4, { 16, 2 }));
    const auto record = central.getUserBank (2)[5];
    EXPECT_EQ (record.mStatus, 3);
    // The name starts at byte 1 with 'a' + 1 = 'b' and is 58 bytes long, so it ends at byte 58
    // with 'a' + 58 % 26 = 'g'. Byte 59 is no longer part of it.
    EXPECT_EQ (record.getName(), juce::String ("bcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefg"));
    // The only report for entry 6 was a part 1, so after the refresh it is empty.
    EXPECT_EQ (central.getUserBank (2)[6].mStatus, 0);
    EXPECT_EQ (mReader.mListTimes[2], 8000);

    // Bank 7 (above 4) refreshes all five lists; a negative bank none.
    mNow = 9000;
    feed (deviceReport (4, { 16, 0xFF }));
    for (int bank = 0; bank < 5; ++bank)
        EXPECT_NE (mReader.mListTimes[bank], 9000);
    feed (deviceReport (4, { 16, 7 }));
    for (int bank = 0; bank < 5; ++bank)
        EXPECT_EQ (mReader.mListTimes[bank], 9000);
}

TEST_F (ReaderPello, AnEmptyEntryClearsItsReceiveRecord)
{
    selectDevice (DeviceModel::Pello);
    auto& central = model();

    // Every byte is 9, so any byte the clearing misses shows up in the checks below.
    std::vector<int> present (60, 9);
    feed (withBytes (deviceReport (6, { 0, 4, 0 }), 5, present));
    feed (withBytes (deviceReport (6, { 0, 4, 1 }), 5, present));
    feed (withBytes (deviceReport (6, { 1, 4, 0 }), 5, present));

    // The same entries reported empty, and a second part after an empty first part.
    feed (withBytes (deviceReport (6, { 0, 4, 0 }), 5, std::vector<int> (60, 0)));
    // Stored after an empty first part, these bytes would leave the record with data but with
    // status 0, so the reader has to drop them.
    feed (withBytes (deviceReport (6, { 0, 4, 1 }), 5, present));
    feed (withBytes (deviceReport (6, { 1, 4, 0 }), 5, std::vector<int> (60, 0)));

    // The receive copy is read directly, as no list-ready reply was sent. The whole record is
    // checked, including the second half, which the empty part 0 has to clear too.
    const auto cabinet = central.getReceivedImpulseSlot (4);
    const auto* bytes = reinterpret_cast<const juce::uint8*> (&cabinet);
    for (size_t i = 0; i < sizeof (cabinet); ++i)
        EXPECT_EQ (bytes[i], 0) << i;

    const auto user = central.getReceivedUserRecord (1, 4);
    const auto* userBytes = reinterpret_cast<const juce::uint8*> (&user);
    for (size_t i = 0; i < sizeof (user); ++i)
        EXPECT_EQ (userBytes[i], 0) << i;
}
