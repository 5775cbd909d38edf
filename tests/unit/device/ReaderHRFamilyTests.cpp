/*
 * Checks how the fixture's reader turns HR-310 and KS-640 reports into parameter rows, status
 * values, impulse lists and requests to the writer. Two tables pair raw reports with the state
 * they must leave behind, and runCases feeds them to the chosen model. The later tests build up
 * state over several reports: a firmware word inside a status report, list entries that wait in a
 * receive copy until the announced count is reached, and handlers called directly while the quit
 * flag is up. A row that nothing has written reads -1, which is how the checks prove that a report
 * left it alone.
 */
#include "device/ParameterStores.h"
#include "device/QuitFlag.h"
#include "support/ReaderFixture.h"

using ReaderHR310 = ReaderFixture;
using ReaderKS640 = ReaderFixture;

namespace
{
/** A parameter block of the HR-310 or KS-640: value k at position k is base + k. */
HidReport blockReport (int target, int part, int count, int base)
{
    // Zero-initialised, so byte 0 and the bytes behind the last value stay 0. The longest block
    // used here has 61 values and ends at byte 4 + 60 = 64.
    HidReport report {};
    // Byte 1 is the report type, 2 for a parameter block. As target, 100 means the edit buffer,
    // while the 5 used below means a stored preset.
    report[1] = 2;
    report[2] = (juce::uint8) target;
    report[3] = (juce::uint8) part;
    for (int k = 0; k < count; ++k)
        report[(size_t) (4 + k)] = (juce::uint8) (base + k);
    return report;
}
} // namespace

TEST_F (ReaderHR310, EveryReportHasItsEffect)
{
    // The slot sits in byte 2 and the text starts at byte 3. Sixteen letters are more than the
    // HR-310 keeps, so the case can see where the name is cut.
    const auto name = withBytes (deviceReport (3, { 12 }), 3, textBytes ("ABCDEFGHIJKLMNOP"));

    const std::vector<ReaderCase> cases {
        { "a wire number of 128 and above is the row minus 77", { deviceReport (1, { 130, 5 }) }, true, [] (CentralModel& central)
          {
              // Wire number 130 lands in row 130 - 77 = 53, and row 130 itself must stay
              // unwritten.
              EXPECT_EQ (getRawParameter (53), 5);
              EXPECT_EQ (getRawParameter (130), -1);
              EXPECT_TRUE (central.mParametersChanged);
          } },
        { "an inverted switch", { deviceReport (1, { 19, 0 }) }, true, [] (CentralModel&)
          { EXPECT_EQ (getRawParameter (19), 1); } },
        { "a split value", { deviceReport (1, { 13, 5 }) }, true, [] (CentralModel&)
          {
              // One wire value fills two rows: the 5 sent for number 13 arrives as 4 in row 13 and
              // as 1 in row 50.
              EXPECT_EQ (getRawParameter (13), 4);
              EXPECT_EQ (getRawParameter (50), 1);
          } },
        { "edit-buffer block, first part", { blockReport (100, 0, 61, 0) }, true, [this] (CentralModel& central)
          {
              // The run starts in update mode, so Normal here proves that an edit-buffer block
              // switches the mode.
              EXPECT_EQ (central.mDeviceMode, DeviceMode::Normal);
              EXPECT_EQ (getRawParameter (8), 33); // position 33 is Selvo
              EXPECT_EQ (getRawParameter (1), 10); // position 10 is the cabinet
              // The block sends 42 at this position. Any value other than 0 would count as on, and
              // the inversion turns it into 0.
              EXPECT_EQ (getRawParameter (11), 0); // position 42 is the inverted low-cut switch
              EXPECT_EQ (mReader.getBlockValues()[60], 60);
              // Part 0 alone neither completes the block nor announces changed parameters; both
              // wait for part 1, as the next case shows.
              EXPECT_FALSE (mReader.mBlockReceived);
              EXPECT_FALSE (central.mParametersChanged);
          } },
        { "second part ends the block", { blockReport (100, 1, 9, 1) }, true, [this] (CentralModel& central)
          {
              EXPECT_TRUE (mReader.mBlockReceived);
              EXPECT_TRUE (central.mParametersChanged);
              // Values of part 1 are indexed from 0 again, not from 61. With base 1 the value at
              // position 8 is 9, so a value cannot be mistaken for its position.
              EXPECT_EQ (mReader.getBlockValues()[8], 9);
              EXPECT_EQ (getRawParameter (0), 9);
          } },
        { "a stored preset goes to the preset store", { blockReport (5, 0, 61, 0) }, true, [] (CentralModel&)
          {
              // Position 33 maps to row 8 just as in the edit-buffer case; only the store differs,
              // and the live row must stay at -1.
              EXPECT_EQ (getRawPresetParameter (8), 33);
              EXPECT_EQ (getRawParameter (8), -1);
          } },
        { "a block part other than 0 or 1 is dropped", { blockReport (100, 2, 9, 1) }, true, [this] (CentralModel& central)
          {
              // The mode is still the one the run started in, so the part number has to be checked
              // before the block switches the mode.
              EXPECT_EQ (central.mDeviceMode, DeviceMode::Update);
              EXPECT_EQ (getRawParameter (0), -1);
              EXPECT_FALSE (mReader.mBlockReceived);
          } },
        { "preset name cut to 13 bytes", { name }, true, [this] (CentralModel& central)
          {
              EXPECT_EQ (central.getPresetName (12), "ABCDEFGHIJKLM");
              EXPECT_EQ (mReader.getLastName(), "ABCDEFGHIJKLM");
          } },
        { "preset selected", { deviceReport (4, { 101, 7 }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (getRawParameter (64), 7);
              EXPECT_TRUE (central.mParametersChanged);
          } },
        { "compare state", { deviceReport (4, { 116, 1 }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (getRawParameter (67), 1);
              // Unlike a preset selection, a compare reply writes its row without flagging the
              // parameters as changed.
              EXPECT_FALSE (central.mParametersChanged);
          } },
        { "solo means nothing on the HR-310", { deviceReport (4, { 119, 2 }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mSoloState, 0); } },
        { "transfer finished means nothing on the HR-310", { deviceReport (4, { 13 }) }, true, [this] (CentralModel&)
          { EXPECT_FALSE (mReader.mOperationDone); } },
        { "progress {1, 3} ends an operation", { deviceReport (8, { 1, 3 }) }, true, [this] (CentralModel&)
          { EXPECT_TRUE (mReader.mOperationDone); } },
        { "so does progress {1, 4}", { deviceReport (8, { 1, 4 }) }, true, [this] (CentralModel&)
          { EXPECT_TRUE (mReader.mOperationDone); } },
        { "other progress does not", { deviceReport (8, { 2, 3 }), deviceReport (8, { 1, 5, 1, 2 }) }, true, [this] (CentralModel&)
          {
              // The second report would read as a progress of 1/2 on a Pello. Here neither the
              // done flag nor mProgress may move.
              EXPECT_FALSE (mReader.mOperationDone);
              EXPECT_FLOAT_EQ (mReader.mProgress, 0.0f);
          } },
        { "device information with the manager-mode flag", { withBytes (deviceReport (11, { 2, 1, 0, 2, 3, 1 }), 16, { 1 }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (central.mDeviceMode, DeviceMode::Normal);
              // The flag comes from byte 16, far behind the six leading values, which is why
              // withBytes sets it separately.
              EXPECT_EQ (central.mManagerModeActive, 1);
              // Bytes 5 and 6 carry major 2 and minor 3, and the combined version is 2 * 100 + 3 =
              // 203.
              EXPECT_EQ (central.getFirmwareVersion(), 203);
              EXPECT_EQ (central.mDeviceModel, DeviceModel::HR310);
          } },
        { "device information naming a Pello keeps the HR-310", { deviceReport (11, { 2, 1, 0, 2, 3, 3 }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mDeviceModel, DeviceModel::HR310); } },
        { "a negative or oversized list count is ignored", { deviceReport (7, { 0xFD, 0 }), deviceReport (7, { 127, 127 }) }, true, [this] (CentralModel&)
          {
              // 0xFD reads as -3 when signed, and 127 + 127 = 254 is too many. Had the first been
              // taken as a count of 0, the list times would have been set.
              EXPECT_EQ (mReader.mExpectedEntries, 0);
              EXPECT_EQ (mReader.mListTimes[0], 0);
          } },
        { "no-op", { deviceReport (127, {}) }, true, [] (CentralModel&) {} },
        { "unknown types are ignored", { deviceReport (10, { 1, 2 }), deviceReport (126, {}), deviceReport (255, {}) }, false, [] (CentralModel&) {} },
    };

    runCases (DeviceModel::HR310, DeviceMode::Update, cases);
}

TEST_F (ReaderKS640, EveryReportHasItsEffect)
{
    // Eighteen letters for a field of 15, in slot 99, so one report checks both the cut and the
    // end of the names.
    const auto name = withBytes (deviceReport (3, { 99 }), 3, textBytes ("ABCDEFGHIJKLMNOPQR"));

    const std::vector<ReaderCase> cases {
        { "channel B", { deviceReport (1, { 5, 9, 1 }) }, true, [] (CentralModel& central)
          {
              // Channel B rows lie 41 above those of channel A: number 5 goes to row 5 + 41 = 46,
              // and row 5 stays untouched.
              EXPECT_EQ (getRawParameter (46), 9);
              EXPECT_EQ (getRawParameter (5), -1);
              EXPECT_TRUE (central.mParametersChanged);
          } },
        { "channel A", { deviceReport (1, { 5, 9, 0 }) }, true, [] (CentralModel&)
          {
              EXPECT_EQ (getRawParameter (5), 9);
              EXPECT_EQ (getRawParameter (46), -1);
          } },
        { "any channel byte other than 0 names channel B", { deviceReport (1, { 5, 9, 2 }), deviceReport (1, { 6, 4, 0xFF }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (getRawParameter (46), 9);
              EXPECT_EQ (getRawParameter (47), 4);
              EXPECT_EQ (getRawParameter (5), -1);
              EXPECT_EQ (getRawParameter (6), -1);
              EXPECT_TRUE (central.mParametersChanged);
          } },
        { "numbers of 128 and above ignore the channel byte", { deviceReport (1, { 136, 3, 7 }) }, true, [] (CentralModel&)
          { EXPECT_EQ (getRawParameter (90), 3); } },
        { "a split value of channel B", { deviceReport (1, { 19, 3, 1 }) }, true, [] (CentralModel&)
          {
              // The value 3 is split into 2 and 1. The first half follows the channel offset, 19 +
              // 41 = 60, and the second has its own row 81.
              EXPECT_EQ (getRawParameter (60), 2);
              EXPECT_EQ (getRawParameter (81), 1);
          } },
        { "channel A block", { blockReport (100, 0, 49, 0) }, true, [this] (CentralModel& central)
          {
              EXPECT_EQ (central.mDeviceMode, DeviceMode::Normal);
              EXPECT_EQ (getRawParameter (7), 10); // position 10 is the cabinet
              EXPECT_EQ (getRawParameter (39), 40); // position 40 is row 39
              EXPECT_EQ (getRawParameter (1), 0); // position 41: the inverted power-amp switch
              // Row 48 is the channel B twin of row 7, so -1 shows that a channel A block does not
              // spill over. The part byte of the HR-310 layout selects the channel here.
              EXPECT_EQ (getRawParameter (48), -1);
              EXPECT_FALSE (mReader.mBlockReceived);
          } },
        { "channel B block ends the blocks", { blockReport (100, 1, 49, 0) }, true, [this] (CentralModel& central)
          {
              // Position 10 maps to row 7 on channel A, and 7 + 41 = 48 on channel B. In the same
              // way position 40 moves from row 39 to row 80.
              EXPECT_EQ (getRawParameter (48), 10);
              EXPECT_EQ (getRawParameter (80), 40);
              EXPECT_TRUE (mReader.mBlockReceived);
              EXPECT_TRUE (central.mParametersChanged);
          } },
        { "a block channel other than 0 or 1 is dropped", { blockReport (100, 2, 49, 0) }, true, [this] (CentralModel& central)
          {
              EXPECT_EQ (central.mDeviceMode, DeviceMode::Update);
              // The whole store is searched, because a wrong channel number could shift the values
              // into rows of neither channel.
              for (int row = 0; row < 256; ++row)
                  EXPECT_EQ (getRawParameter (row), -1) << row;
              EXPECT_FALSE (mReader.mBlockReceived);
          } },
        { "preset name cut to 15 bytes, slot 99 last", { name }, true, [this] (CentralModel& central)
          {
              EXPECT_EQ (central.getPresetName (99), "ABCDEFGHIJKLMNO");
              EXPECT_TRUE (mReader.mNamesComplete);
          } },
        { "preset selected", { deviceReport (4, { 101, 12 }) }, true, [] (CentralModel& central)
          {
              EXPECT_EQ (getRawParameter (94), 12);
              EXPECT_TRUE (central.mParametersChanged);
          } },
        { "compare state", { deviceReport (4, { 116, 1 }) }, true, [] (CentralModel&)
          { EXPECT_EQ (getRawParameter (97), 1); } },
        { "solo state", { deviceReport (4, { 119, 2 }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mSoloState, 2); } },
        { "a solo state above 2 is dropped", { deviceReport (4, { 119, 3 }), deviceReport (4, { 119, 0xFF }) }, true, [] (CentralModel& central)
          { EXPECT_EQ (central.mSoloState, 0); } },
        { "progress {1, 3} ends an operation", { deviceReport (8, { 1, 3 }) }, true, [this] (CentralModel&)
          { EXPECT_TRUE (mReader.mOperationDone); } },
        { "progress {1, 4} does not on the KS-640", { deviceReport (8, { 1, 4 }) }, true, [this] (CentralModel&)
          { EXPECT_FALSE (mReader.mOperationDone); } },
        { "transfer reset gives the transfer up", { deviceReport (4, { 113 }) }, false, [this] (CentralModel&)
          { EXPECT_TRUE (mWriter.isTransferDropped()); } },
    };

    // The writer is put into its waiting state once, ahead of the whole table, so that the
    // transfer reset case meets a transfer in progress.
    mWriter.awaitAcknowledge();
    runCases (DeviceModel::KS640, DeviceMode::Update, cases);
}

TEST_F (ReaderHR310, StatusCarriesTheFirmwareVersionUntilItIsKnown)
{
    struct VersionCase
    {
        DeviceModel mModel;
        // Index of the low byte within the report; the high byte follows it. It differs between
        // the two models.
        int mWordByte;
        int mLow, mHigh;
        int mMajor, mMinor;
    };

    // Word = low + 256 * high; major = word / 100, minor = word % 100.
    const VersionCase cases[] {
        { DeviceModel::HR310, 14, 113, 0, 1, 13 },
        { DeviceModel::HR310, 14, 200, 0, 2, 0 },
        { DeviceModel::HR310, 14, 0x2C, 0x01, 3, 0 }, // 300
        { DeviceModel::KS640, 20, 0x7A, 0x00, 1, 22 }, // 122
        { DeviceModel::KS640, 20, 0xE8, 0x03, 10, 0 }, // 1000
    };

    for (const auto& version : cases)
    {
        SCOPED_TRACE (version.mLow + 256 * version.mHigh);
        selectDevice (version.mModel);
        auto& central = model();

        auto status = deviceReport (5, {});
        // Bytes 2 to 21 become 0x82 to 0x95, all negative as signed bytes, so the checks below can
        // tell a signed read from an unsigned one.
        for (int i = 2; i < 22; ++i)
            status[(size_t) i] = (juce::uint8) (0x80 + i); // negative status values
        status[(size_t) version.mWordByte] = (juce::uint8) version.mLow;
        status[(size_t) version.mWordByte + 1] = (juce::uint8) version.mHigh;

        feed (status);
        EXPECT_EQ (central.mDeviceVersion.load().getFirmwareMajor(), version.mMajor);
        EXPECT_EQ (central.mDeviceVersion.load().getFirmwareMinor(), version.mMinor);
        // Status value n comes from byte n + 2, so value 0 is 0x82, which is -126 when signed.
        EXPECT_EQ (getStatusValue (0), (int) (juce::int8) 0x82);

        if (version.mModel == DeviceModel::HR310)
        {
            EXPECT_EQ (getStatusValue (11), (int) (juce::int8) (0x80 + 13));
            // On the HR-310 the two version bytes are stored unsigned: a low byte of 200 stays 200
            // and does not become -56. The value just before them is still signed.
            EXPECT_EQ (getStatusValue (12), version.mLow);
            EXPECT_EQ (getStatusValue (13), version.mHigh);
        }
        else
        {
            EXPECT_EQ (getStatusValue (17), (int) (juce::int8) (0x80 + 19));
            // The KS-640 stores its version bytes signed like the rest, so the low byte 0xE8 of
            // version 10.0 reads as -24 here although the version itself comes out right.
            EXPECT_EQ (getStatusValue (18), (int) (juce::int8) version.mLow);
            // Byte 22 is 0 in the report, so -1 rather than 0 proves that the KS-640 status ends
            // before value 20.
            EXPECT_EQ (getStatusValue (20), -1);
        }

        // Once the major is known, later status reports leave the version alone.
        status[(size_t) version.mWordByte] = 99;
        // The word is now 99, which would give 0.99 if the reader took it.
        status[(size_t) version.mWordByte + 1] = 0;
        feed (status);
        EXPECT_EQ (central.mDeviceVersion.load().getFirmwareMajor(), version.mMajor);
        EXPECT_EQ (central.mDeviceVersion.load().getFirmwareMinor(), version.mMinor);
    }

    // A word whose major would read as "not reported" is not taken.
    selectDevice (DeviceModel::HR310);
    feed (withBytes (deviceReport (5, {}), 14, { 0xFF, 0xFF }));
    // An unknown version shows as major 255 and as a combined version of -1.
    EXPECT_EQ (model().mDeviceVersion.load().getFirmwareMajor(), 255);
    EXPECT_EQ (model().getFirmwareVersion(), -1);
}

TEST_F (ReaderHR310, AnnouncedEntriesCompleteTheListAndAskForTheDeviceInformation)
{
    for (auto deviceModel : { DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE ((int) deviceModel);
        selectDevice (deviceModel);
        auto& central = model();
        // The same reader and writer serve both passes, so list times and commands left by the
        // first model would spoil the checks of the second.
        mReader.mListTimes[0] = 0;
        mReader.mListTimes[1] = 0;
        mWriter.takeCommands();

        mNow = 6000;
        // The two counts are added: 2 + 1 = 3 entries are awaited before the lists are refreshed.
        feed (deviceReport (7, { 2, 1 }));
        EXPECT_TRUE (mWriter.takeAcknowledge());

        // Cabinet slot 3, user slot 55 (bank 1 record 5), and a slot outside both lists.
        feed (withBytes (deviceReport (6, { 3 }), 3, { 'C', 'a', 'b', 'i', 'n', 'e', 't', 'N', 'a', 'm', 2, 1, 1 }));
        // Slots from 50 on belong to user bank 1, so 55 is record 55 - 50 = 5. The name field has
        // ten bytes and ends early at a zero; the layout code follows it.
        feed (withBytes (deviceReport (6, { 55 }), 3, { 'U', 's', 'e', 'r', 0, 0, 0, 0, 0, 0, 6, 9, 9 }));
        EXPECT_EQ (central.getImpulseSlots()[3].mStatus, 0);
        // Entries are counted but neither shown nor acknowledged one by one; the acknowledgement
        // comes with the last one.
        EXPECT_EQ (mReader.mReceivedEntries, 2);
        EXPECT_TRUE (mWriter.takeCommands().empty());
        EXPECT_FALSE (mWriter.takeAcknowledge());

        mNow = 6500;
        // Slot 100 is stored nowhere, yet it has to count. Otherwise one bad slot would keep the
        // list waiting for its third entry for ever.
        feed (withBytes (deviceReport (6, { 100 }), 3, { 'X' }));

        EXPECT_EQ (mReader.mReceivedEntries, 0);
        EXPECT_EQ (mReader.mListTimes[0], 6500);
        EXPECT_EQ (mReader.mListTimes[1], 6500);
        EXPECT_EQ (mReader.mListTimes[2], 0);
        EXPECT_TRUE (mWriter.takeAcknowledge());
        // A completed list queues exactly one command, the request for the device information.
        EXPECT_EQ (mWriter.takeCommands(), (CommandList { { 1 } }));

        const auto cabinet = central.getImpulseSlots()[3];
        // The entry carries no status byte; the reader sets the status to 1 itself when it stores
        // an entry.
        EXPECT_EQ (cabinet.mStatus, 1);
        EXPECT_EQ (cabinet.getName(), "CabinetNam");
        EXPECT_EQ (cabinet.mLayoutCode, 2);
        EXPECT_EQ (cabinet.mCabinetFlag, 1);
        EXPECT_EQ (cabinet.mInstrument, 1);
        // These bytes are not in the report either. The reader fills the tail with this fixed
        // pattern.
        const juce::uint8 tail[] = { 0, 0, 1, 2, 3, 4, 5, 6, 7 };
        EXPECT_TRUE (std::equal (std::begin (tail), std::end (tail), cabinet.mDeviceTail));
        EXPECT_EQ (central.getImpulseSlots()[4].mStatus, 0);

        const auto user = central.getUserBank (1)[5];
        EXPECT_EQ (user.mStatus, 1);
        EXPECT_EQ (user.getName(), "User");
        EXPECT_EQ (user.mLayoutCode, 6);
        EXPECT_EQ (central.getUserBank (1)[6].mStatus, 0);
        // 0xFF marks a record whose bank has not been refreshed, whereas 0 in bank 1 means
        // refreshed but empty. The HR family refreshes just the cabinets and bank 1.
        EXPECT_EQ (central.getUserBank (2)[0].mStatus, 0xFF);
    }
}

TEST_F (ReaderHR310, AListCountOfZeroRefreshesAtOnce)
{
    selectDevice (DeviceModel::HR310);
    auto& central = model();

    // A list seen earlier, and an unfinished one whose entry waits in the receive copy.
    feed (deviceReport (7, { 1, 0 }));
    feed (withBytes (deviceReport (6, { 0 }), 3, textBytes ("Old")));
    // Five entries are announced and one follows, so "Stale" stays in the receive copy and the
    // visible list still shows "Old".
    feed (deviceReport (7, { 5, 0 }));
    feed (withBytes (deviceReport (6, { 1 }), 3, textBytes ("Stale")));
    EXPECT_EQ (central.getImpulseSlots()[0].getName(), "Old");
    mWriter.takeCommands();
    mWriter.takeAcknowledge();

    mNow = 9000;
    feed (deviceReport (7, { 0, 0 }));

    EXPECT_TRUE (mWriter.takeAcknowledge());
    // Unlike a list completed by its entries, a count of 0 does not ask for the device
    // information.
    EXPECT_TRUE (mWriter.takeCommands().empty());
    EXPECT_EQ (mReader.mListTimes[0], 9000);
    EXPECT_EQ (mReader.mListTimes[1], 9000);
    // A refresh replaces the visible list by the receive copy. "Old" was published earlier and not
    // received again, so its slot is now empty.
    EXPECT_EQ (central.getImpulseSlots()[0].mStatus, 0);
    EXPECT_EQ (central.getImpulseSlots()[1].getName(), "Stale");
    // After publishing, the receive record is reset, and its blank state on the HR family has
    // layout code 8, not 0.
    EXPECT_EQ (central.getReceivedImpulseSlot (1).mLayoutCode, 8);
}

TEST_F (ReaderHR310, ReportsHandledWhileTheProgramQuitsReachTheCentralModelTheyWereReadFor)
{
    // The shut-down raises the quit flag while the reader may be inside a report: from then on
    // the central model can no longer be fetched, only reached through the reference the read
    // checked once.
    selectDevice (DeviceModel::HR310);
    auto& central = model();
    // The reference above has to be taken before this line. From here on the handlers get the
    // central model as an argument instead of going through feed.
    gQuitRequested = true;

    auto status = deviceReport (5, {});
    status[14] = 200; // version word 200: firmware 2.0
    mReader.handleHR310Report (central, withBytes (deviceReport (3, { 4 }), 3, textBytes ("Quitting")));
    mReader.handleHR310Report (central, status);
    // The status has to come before the device information: once a major is known, a status report
    // no longer changes the version, and this check would prove nothing.
    EXPECT_EQ (central.getFirmwareVersion(), 200);
    mReader.handleHR310Report (central, withBytes (deviceReport (11, { 2, 1, 0, 2, 3, 1 }), 16, { 1 }));
    mReader.handleHR310Report (central, deviceReport (7, { 1, 0 }));
    // One entry was announced, so this one completes the list and publishes slot 2.
    mReader.handleHR310Report (central, withBytes (deviceReport (6, { 2 }), 3, textBytes ("Last")));

    EXPECT_EQ (central.getPresetName (4), "Quitting");
    EXPECT_EQ (central.mManagerModeActive.load(), 1);
    EXPECT_EQ (central.getImpulseSlots()[2].getName(), "Last");

    // The model is set directly on the reference, as selecting a device anew would need the
    // central model to be fetched.
    central.mDeviceModel = DeviceModel::Pello;
    mReader.handlePelloReport (central, withBytes (deviceReport (6, { 0, 3, 0 }), 5, { 1, 'P' }));
    // Pello entries are published by this reply and not by a count, so without it slot 3 would
    // stay empty.
    mReader.handlePelloReport (central, deviceReport (4, { 16, 0 }));
    EXPECT_EQ (central.getImpulseSlots()[3].mStatus, 1);
}
