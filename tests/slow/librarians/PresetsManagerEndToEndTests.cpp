// The preset managers against simulated devices through the program's own supervisor, reader
// and writer, in real time: what reaches the device, what is written on the computer, and how
// a run ends, is abandoned and recovers.
#include "controls/PageContext.h"
#include "controls/PageRequests.h"
#include "data/PresetBlock.h"
#include "data/PresetFileNames.h"
#include "data/PresetIdMaps.h"
#include "device/DeviceReaderThread.h"
#include "device/protocol/HostReports.h"
#include "librarians/PresetsManager.h"
#include "librarians/PresetsManagerHR.h"
#include "support/DiskSyncs.h"
#include "support/FileWrites.h"
#include "support/LiveConnectionFixture.h"
#include "support/RecordingMessageService.h"
#include <thread>

namespace
{
// Deadlines for a stuck run only.
constexpr int ConnectMs = 60000;
constexpr int RunMs = 90000;

constexpr int FrontBackRow = 16;
constexpr int SimulationModeRow = 7;

std::vector<HostCommand> commandsOf (const std::vector<HidReport>& log)
{
    std::vector<HostCommand> commands;
    for (const auto& report : log)
        if (const auto command = parseHostCommand (report))
            commands.push_back (*command);
    return commands;
}

int countOfType (const std::vector<HidReport>& log, OutReport type)
{
    return (int) std::count_if (log.begin(), log.end(), [type] (const HidReport& report)
                                { return report[1] == (int) type; });
}

std::vector<int> codesOf (const std::vector<HidReport>& log, std::initializer_list<int> wanted)
{
    std::vector<int> codes;
    for (const auto& command : commandsOf (log))
        if (std::find (wanted.begin(), wanted.end(), command.mCode) != wanted.end())
            codes.push_back (command.mCode);
    return codes;
}

juce::StringArray deviceNames (const SimulatedDeviceState& state)
{
    juce::StringArray names;
    for (const auto& preset : state.mPresets)
        names.add (preset.mName);
    return names;
}

juce::Array<int> allSlots()
{
    juce::Array<int> slots;
    for (int slot = 0; slot < 100; ++slot)
        slots.add (slot);
    return slots;
}

juce::String repeated (const char* text, int length)
{
    juce::String result;
    while (result.length() < length)
        result << text;
    return result.substring (0, length);
}

/** A ".prs" file of a Pello preset: rows 0..24 of values, the impulse name with its mode. */
void writePelloFile (const juce::File& file, const std::array<int, 25>& values, const juce::String& impulse)
{
    PresetBlock block;
    block.reset (DeviceModel::Pello, 2, 1);
    block.setNormalisedValue (PresetId::InstanceCount, 1.0f);
    for (int row = 0; row < 25; ++row)
        block.setValue (0, PelloPresetIdMap[(size_t) row], (float) values[(size_t) row]);
    block.setInstanceName (0, values[SimulationModeRow], impulse);
    ASSERT_TRUE (writePresetFile (block, file));
}
} // namespace

class PresetsManagerEndToEnd : public LiveConnectionFixture
{
protected:
    void SetUp() override
    {
        LiveConnectionFixture::SetUp();
        PageRequests::get().request (RequestedPage::Presets);
    }

    void TearDown() override
    {
        mPage.reset();
        LiveConnectionFixture::TearDown();
        PageRequests::get().withdraw (RequestedPage::Presets);
    }

    /** Plugs the model, waits for its names and opens its preset page. */
    void open (DeviceModel deviceModel)
    {
        mDevice = plug (deviceModel);
        ASSERT_TRUE (connects (mDevice, ConnectMs));
        if (isPelloFamily (deviceModel))
        {
            ASSERT_TRUE (runUntil ([&]
                                   { return model().getPresetName (99).isNotEmpty(); },
                                   ConnectMs));
        }
        openPage();
    }

    void openPage()
    {
        if (isPelloFamily (model().mDeviceModel))
            mPage = std::make_unique<PresetsManager> (PageContext::forProgram (model()));
        else
            mPage = std::make_unique<PresetsManagerHR> (PageContext::forProgram (model()));
        mDevice->clearHostLog();
    }

    LibrarianFrame& frame() { return mPage->getFrame(); }
    juce::File presetFolder() { return model().mPresetFolder; }

    void select (CorvaneListBox& list, const juce::Array<int>& rows)
    {
        list.deselectAllRows();
        for (int row : rows)
            list.selectRow (row, false, false);
    }

    /** Drops the selected rows of source on target at row, as the list records a drop. */
    void drop (CorvaneListBox& source, const juce::Array<int>& rows, CorvaneListBox& target, int row, bool insert)
    {
        select (source, rows);
        target.mDropRow = row;
        target.mInsertDrop = insert;
        target.mDragMoveFromSelf = &source == &target;
        target.mDropPending = true;
        frame().wakeEngine(); // as the end of the drag does
    }

    /** Runs until the drop was taken and its run ended with the controls enabled again. */
    void runToTheEnd()
    {
        ASSERT_TRUE (runUntil ([&]
                               { return ! frame().getFileList().mDropPending && ! frame().getDeviceList().mDropPending; },
                               RunMs));
        ASSERT_TRUE (runUntil ([&]
                               { return frame().getRun().isIdle() && frame().areControlsEnabled(); },
                               RunMs));
    }

    int fileRow (const juce::String& name)
    {
        const auto& rows = frame().getFileList().mItems;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].mText == name)
                return i;
        return -1;
    }

    /** Loads the refused files, then the good one, from slot: nothing of the refused ones
        reaches their slots, the good one reaches the slot after them, and the run's report
        names each refused file with its row. */
    void expectLoadsRefused (const std::vector<std::pair<juce::File, juce::String>>& refused, const juce::File& good, int slot)
    {
        frame().refreshFileList();
        const auto before = mDevice->getState().mPresets;

        juce::Array<int> rows;
        juce::Array<ReportEntry> report;
        for (const auto& [file, rowProblem] : refused)
        {
            rows.add (fileRow (file.getFileName()));
            report.add ({ file.getFileName(), "Cannot load file: " + file.getFullPathName() + "\n" + rowProblem });
        }
        rows.add (fileRow (good.getFileName()));
        drop (frame().getFileList(), rows, frame().getDeviceList(), slot, false);
        runToTheEnd();

        const auto state = mDevice->getState();
        for (size_t i = 0; i < refused.size(); ++i)
        {
            EXPECT_EQ (state.mPresets[(size_t) slot + i].mName, before[(size_t) slot + i].mName) << i;
            EXPECT_EQ (state.mPresets[(size_t) slot + i].mValues, before[(size_t) slot + i].mValues) << i;
        }
        EXPECT_EQ (state.mPresets[(size_t) slot + refused.size()].mName, good.getFileNameWithoutExtension().toUpperCase());
        ASSERT_EQ (mMessages.getCalls().size(), 2u); // the question, then the report
        EXPECT_EQ (mMessages.getCalls()[1].mTitle, "Warning");
        EXPECT_EQ (mMessages.getCalls()[1].mEntries, report);
    }

    void expectLoadRefused (const juce::File& refused, const juce::String& rowProblem, const juce::File& good, int slot)
    {
        expectLoadsRefused ({ { refused, rowProblem } }, good, slot);
    }

    /** Saves slot 0 through the page and copies its file into count files, "Load 00.prs" on:
        the rows of those files. */
    juce::Array<int> makeLoadFiles (int count)
    {
        drop (frame().getDeviceList(), { 0 }, frame().getFileList(), 0, true);
        runToTheEnd();
        const auto saved = PresetFileNames::presetFileFor (presetFolder(), model().getPresetName (0));
        EXPECT_TRUE (saved.existsAsFile());

        juce::StringArray names;
        for (int i = 0; i < count; ++i)
        {
            names.add (juce::String::formatted ("Load %02d.prs", i));
            EXPECT_TRUE (saved.copyFileTo (presetFolder().getChildFile (names[i])));
        }
        frame().refreshFileList();

        juce::Array<int> rows;
        for (const auto& name : names)
            rows.add (fileRow (name));
        return rows;
    }

    /** Chooses another device as the Device menu does: the link to it follows. */
    void switchTo (const std::shared_ptr<SimulatedDevice>& other)
    {
        const auto info = other->getInfo();
        model().resetAndSelect ({ other->getState().mModel, info.mSerial, info.mSerial });
        model().mReconnectRequested = true;
    }

    const RecordingMessageService::Call* lastWarning() const
    {
        const auto& calls = mMessages.getCalls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->mTitle == "Warning")
                return &*call;
        return nullptr;
    }

    /** Starts loading 80 files into slots 10.., and chooses the other device once a few are
        in; with pageGoes the page is deleted at once, as the main component does when the
        connection it showed is gone. Then checks what the user was told and that nothing more
        reached either device. */
    void switchDuringAnEightyFileLoad (const std::shared_ptr<SimulatedDevice>& other, bool pageGoes)
    {
        constexpr int fileCount = 80;
        const auto rows = makeLoadFiles (fileCount);
        mMessages.clear();
        mDevice->clearHostLog();

        drop (frame().getFileList(), rows, frame().getDeviceList(), 10, false);
        ASSERT_TRUE (runUntil ([&]
                               { return frame().getRun().getCurrentStep() >= 6; },
                               RunMs));
        switchTo (other);
        if (pageGoes)
            mPage.reset();

        ASSERT_TRUE (runUntil ([&]
                               { return lastWarning() != nullptr; },
                               RunMs));
        ASSERT_TRUE (connects (other, ConnectMs));
        const auto firstLog = mDevice->getHostLog();

        // Told once: how many were done, the one under way if all of it went out, and each file
        // that was not loaded, by name.
        const auto* warning = lastWarning();
        const auto heading = juce::String (pageGoes ? "The run stopped before its end: " : "The link to the device was lost and the run stopped: ");
        ASSERT_TRUE (warning->mText.startsWith (heading)) << warning->mText;
        const auto counts = warning->mText.fromFirstOccurrenceOf (heading, false, false);
        const int done = counts.getIntValue();
        const bool unconfirmed = counts.contains ("sent but not confirmed");
        EXPECT_EQ (counts, juce::String (done) + " of " + juce::String (fileCount) + " steps were done" + (unconfirmed ? ", 1 was sent but not confirmed" : "") + ", and nothing more was sent. " + (unconfirmed ? "Not done or not confirmed:" : "Not done:"));
        ASSERT_EQ (warning->mEntries.size(), fileCount - done);

        // A file told as not loaded is certainly not on the device; the one told as sent is.
        const auto firstState = mDevice->getState();
        for (int i = 0; i < warning->mEntries.size(); ++i)
        {
            const int slot = 10 + done + i;
            const auto name = juce::String::formatted ("Load %02d", done + i);
            const bool sent = unconfirmed && i == 0;
            EXPECT_EQ (warning->mEntries[i], (ReportEntry { name + ".prs", sent ? "Sent into slot " + juce::String (slot) + "; the device did not confirm it, so the slot may hold it." : "Not loaded into slot " + juce::String (slot) + "." }));
            EXPECT_EQ (firstState.mPresets[(size_t) slot].mName == name.toUpperCase(), sent) << "slot " << slot;
        }

        // The first device got the files that were done and at most the one under way; the
        // other got none.
        const int namesSent = countOfType (firstLog, OutReport::PresetName);
        EXPECT_GE (done, 6);
        EXPECT_TRUE (namesSent == done || namesSent == done + 1) << namesSent << " names sent, " << done << " done";
        EXPECT_TRUE (runUntil ([&]
                               { return model().getPresetName (99).isNotEmpty(); },
                               ConnectMs));
        EXPECT_EQ (countOfType (mDevice->getHostLog(), OutReport::PresetName), namesSent);
        EXPECT_EQ (countOfType (other->getHostLog(), OutReport::PresetName), 0);
        EXPECT_EQ (countOfType (other->getHostLog(), OutReport::ParameterBlock), 0);
    }

    /** The page over the device now connected saves its slot 3. */
    void expectAPageSavesAgain()
    {
        if (mPage == nullptr)
            openPage();
        mMessages.clear();
        const auto file = PresetFileNames::presetFileFor (presetFolder(), model().getPresetName (3));
        file.deleteFile();
        drop (frame().getDeviceList(), { 3 }, frame().getFileList(), 0, true);
        runToTheEnd();
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (lastWarning(), nullptr);
    }

    RecordingMessageService mMessages;
    std::shared_ptr<SimulatedDevice> mDevice;
    std::unique_ptr<PresetsPage> mPage;
};

TEST_F (PresetsManagerEndToEnd, PelloSaveWritesTheDevicesPresetAndLoadSendsItBack)
{
    open (DeviceModel::Pello);

    // A different value in every row, each within what the device takes for it.
    const int largest[25] = { 1, 7, 30, 127, 127, 1, 1, 4, 1001, 127, 127, 126, 126, 7, 127, 127, 1, 1, 1, 40, 40, 40, 40, 40, 95 };
    std::array<int, 25> values {};
    for (int row = 0; row < 25; ++row)
        values[(size_t) row] = juce::jmin (10 + row, largest[row] - row % 2);
    values[SimulationModeRow] = 0;
    values[FrontBackRow] = 1;
    mDevice->withState ([&] (SimulatedDeviceState& state)
                        {
        state.mPresets[7].mName = "Clean";
        for (int row = 0; row < 25; ++row)
            state.mPresets[7].mValues[(size_t) row] = values[(size_t) row]; });
    model().setPresetName (7, "Clean");

    // Saved without a question, as no file has its name yet.
    auto& devices = frame().getDeviceList();
    drop (devices, { 7 }, frame().getFileList(), 0, true);
    runToTheEnd();
    EXPECT_TRUE (mMessages.getCalls().empty());
    const auto file = presetFolder().getChildFile ("Clean.prs");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (codesOf (mDevice->getHostLog(), { 14, 107 }), (std::vector<int> { 107 })); // no FinishRun

    PresetBlock saved;
    ASSERT_TRUE (saved.loadFile (file));
    for (int row = 0; row < 25; ++row)
    {
        SCOPED_TRACE (row);
        const int id = PelloPresetIdMap[(size_t) row];
        if (id < 0 || row == 8)
            continue;
        const int stored = row == FrontBackRow ? 1 - values[(size_t) row] : values[(size_t) row];
        EXPECT_EQ (saved.getByte (3 + id), stored);
    }
    int mode = -1;
    // The device names the impulse of a preset it was never told about after its first cabinet.
    const auto firstCabinet = mDevice->withState ([] (SimulatedDeviceState& state)
                                                  { return state.mCabinetSlots[0].getName(); });
    EXPECT_EQ (saved.getInstanceName (0, mode), firstCabinet);

    // Saving again asks once before replacing the file.
    drop (devices, { 7 }, frame().getFileList(), 0, true);
    runToTheEnd();
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mText, "This operation will replace existing preset(s) on your computer. Do you want to proceed ?");

    // The file loaded into slot 20 gives the device the same preset, rows 8 to 12 left out.
    mDevice->clearHostLog();
    mMessages.clear();
    drop (frame().getFileList(), { fileRow ("Clean.prs") }, devices, 20, false);
    runToTheEnd();
    const auto state = mDevice->getState();
    EXPECT_EQ (state.mPresets[20].mName, "CLEAN");
    EXPECT_TRUE (runUntil ([&]
                           { return model().getPresetName (20) == "CLEAN"; },
                           RunMs));
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ (state.mPresets[20].mValues[(size_t) row], row >= 8 && row <= 12 ? 0 : values[(size_t) row]) << row;
    // The preset's names reach the device before its values.
    const auto log = mDevice->getHostLog();
    const auto firstOf = [&log] (const std::function<bool (const HidReport&)>& wanted)
    { return std::find_if (log.begin(), log.end(), wanted) - log.begin(); };
    const auto block = firstOf ([] (const HidReport& report)
                                { return report[1] == (int) OutReport::ParameterBlock; });
    EXPECT_LT (firstOf ([] (const HidReport& report)
                        { return report[1] == (int) OutReport::PresetName; }),
               block);
    EXPECT_LT (firstOf ([] (const HidReport& report)
                        { const auto command = parseHostCommand (report);
                          return command && command->mCode == 15; }),
               block);

    // The save run's own name request may reach the device after the log was cleared.
    auto codes = codesOf (mDevice->getHostLog(), { 9, 14, 15 });
    codes.erase (codes.begin(), std::find (codes.begin(), codes.end(), 15));
    EXPECT_EQ (codes, (std::vector<int> { 15, 14, 9 }));
}

TEST_F (PresetsManagerEndToEnd, PelloLoadNamesTheImpulseWith58Or10CharactersAndGoesOnAfterAnUnreadableFile)
{
    open (DeviceModel::Pello);
    const auto longName = repeated ("Room Impulse ", 58);

    std::array<int, 25> user {}, cabinet {};
    user[SimulationModeRow] = 1;
    user[FrontBackRow] = 0;
    cabinet[FrontBackRow] = 1;
    writePelloFile (presetFolder().getChildFile ("A User.prs"), user, longName + "XYZ");
    writePelloFile (presetFolder().getChildFile ("B Cab.prs"), cabinet, longName);
    writePelloFile (presetFolder().getChildFile ("C Gone.prs"), cabinet, "Cab 3");
    writePelloFile (presetFolder().getChildFile ("D Last.prs"), cabinet, "Cab 2");
    frame().refreshFileList();

    // The third file goes away before the run reads it.
    const juce::Array<int> rows { fileRow ("A User.prs"), fileRow ("B Cab.prs"), fileRow ("C Gone.prs"), fileRow ("D Last.prs") };
    ASSERT_EQ (rows, (juce::Array<int> { 0, 1, 2, 3 }));
    presetFolder().getChildFile ("C Gone.prs").deleteFile();
    drop (frame().getFileList(), rows, frame().getDeviceList(), 30, false);
    runToTheEnd();

    std::vector<juce::String> impulseNames;
    for (const auto& command : commandsOf (mDevice->getHostLog()))
    {
        if (command.mCode != 15)
            continue;
        juce::String name;
        for (int i = 0; i < 58 && command.argument (i) != 0; ++i)
            name << juce::String::charToString ((juce::juce_wchar) command.argument (i));
        impulseNames.push_back (name);
        for (int i = juce::jmax (name.length(), 0); i < 58; ++i)
            EXPECT_EQ (command.argument (i), 0);
    }
    EXPECT_EQ (impulseNames, (std::vector<juce::String> { longName, longName.substring (0, 10), "Cab 2" }));

    // The missing file is reported; the one after it still reached its slot.
    const auto state = mDevice->getState();
    EXPECT_EQ (state.mPresets[30].mName, "A USER");
    EXPECT_EQ (state.mPresets[30].mValues[FrontBackRow], 0); // inverted twice: as the device had it
    EXPECT_EQ (state.mPresets[31].mName, "B CAB");
    EXPECT_EQ (state.mPresets[33].mName, "D LAST");
    EXPECT_EQ (state.mPresets[32].mName, "Preset 33");
    ASSERT_EQ (mMessages.getCalls().size(), 2u);
    EXPECT_EQ (mMessages.getCalls()[1].mTitle, "Warning");
    const auto gone = presetFolder().getChildFile ("C Gone.prs");
    EXPECT_EQ (mMessages.getCalls()[1].mEntries, (juce::Array<ReportEntry> { { "C Gone.prs", "Cannot read file: " + gone.getFullPathName() } }));
}

TEST_F (PresetsManagerEndToEnd, PelloLoadRefusesAPresetWithAValueTheDeviceCannotTake)
{
    open (DeviceModel::Pello);
    const auto loud = presetFolder().getChildFile ("A Loud.prs");
    loud.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PRS><PRS_NB_INST value=\"1\"/><INSTANCES><INSTANCE ID=\"0\">"
                          "<PRS_AMP_MODEL value=\"76\"/></INSTANCE></INSTANCES></PRS>\n");
    const auto fine = presetFolder().getChildFile ("B Fine.prs");
    writePelloFile (fine, {}, "Cab 1");
    expectLoadRefused (loud, "Row 1 \"PwAmp Model\" holds 76, outside 0 to 7.", fine, 30);
}

TEST_F (PresetsManagerEndToEnd, PelloLoadJudgesEachNumberAsTheFileStatesIt)
{
    // Whole presets with one number changed: a byte would keep 300 as 44, which the device
    // takes, and 999 as a byte outside 0..127, which reads as "no value" and sends the default.
    open (DeviceModel::Pello);
    const auto fine = presetFolder().getChildFile ("Z Fine.prs");
    writePelloFile (fine, { 0, 3, 10, 50, 50, 1, 1, 0, 0, 0, 0, 0, 0, 2, 40, 30, 0, 1, 0, 20, 20, 20, 20, 20, 80 }, "Cab 1");
    const auto preset = fine.loadFileAsString();

    struct Changed
    {
        const char* mName;
        const char* mElement;
        const char* mNumber;
        const char* mRowProblem;
    };
    const Changed changes[] = {
        { "A Far.prs", "<PRS_DISTANCE value=\"40\"/>", "300", "Row 14 \"Distance\" holds 300, outside 0 to 127." },
        { "B Amp.prs", "<PRS_AMP_MODEL value=\"3\"/>", "999", "Row 1 \"PwAmp Model\" holds 999, outside 0 to 7." },
        { "C Eq.prs", "<PRS_EQ_F0 value=\"20\"/>", "999", "Row 19 \"EQ Gain1\" holds 999, outside 0 to 40." },
        { "D Mic.prs", "<PRS_MIC value=\"2\"/>", "999", "Row 13 \"Microphone\" holds 999, outside 0 to 7." },
        { "E Gain.prs", "<PRS_AMP_GAIN value=\"10\"/>", "300", "Row 2 \"PwAmp Volume\" holds 300, outside 0 to 30." },
        { "F Low.prs", "<PRS_DISTANCE value=\"40\"/>", "-5", "Row 14 \"Distance\" holds -5, outside 0 to 127." },
    };

    std::vector<std::pair<juce::File, juce::String>> refused;
    for (const auto& change : changes)
    {
        ASSERT_TRUE (preset.contains (change.mElement)) << change.mElement;
        const auto element = juce::String (change.mElement);
        const auto file = presetFolder().getChildFile (change.mName);
        ASSERT_TRUE (file.replaceWithText (preset.replace (element, element.upToFirstOccurrenceOf ("value=\"", true, false) + change.mNumber + "\"/>")));
        refused.push_back ({ file, change.mRowProblem });
    }
    expectLoadsRefused (refused, fine, 20);
}

TEST_F (PresetsManagerEndToEnd, PelloSavesThatFailAreEachReportedByName)
{
    open (DeviceModel::Pello);
    const char* names[] = { "..", "Fine", "Lead" };
    mDevice->withState ([&] (SimulatedDeviceState& state)
                        {
        for (int i = 0; i < 3; ++i)
            state.mPresets[(size_t) i + 3].mName = names[i]; });
    for (int i = 0; i < 3; ++i)
        model().setPresetName (i + 3, names[i]);

    // ".." makes no file name; a folder stands where Lead.prs would go.
    const auto lead = presetFolder().getChildFile ("Lead.prs");
    ASSERT_TRUE (lead.getChildFile ("inside").create().wasOk());

    drop (frame().getDeviceList(), { 3, 4, 5 }, frame().getFileList(), 0, true);
    runToTheEnd();

    EXPECT_TRUE (presetFolder().getChildFile ("Fine.prs").existsAsFile());
    EXPECT_TRUE (lead.isDirectory());
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    const auto& report = mMessages.getCalls()[0];
    EXPECT_EQ (report.mTitle, "Warning");
    EXPECT_EQ (report.mText, "These 2 files were not saved or sent:");
    EXPECT_EQ (report.mEntries, (juce::Array<ReportEntry> { ReportEntry { "Slot 3 \"..\"", "Its name makes no file name." }, ReportEntry { "Lead.prs", "Cannot write file: " + lead.getFullPathName() } }));
}

TEST_F (PresetsManagerEndToEnd, PelloSavesEndOnceTheDiskHasThemAndWhatItRefusesIsReported)
{
    open (DeviceModel::Pello);
    DiskSyncs syncs;
    for (int slot : { 3, 4 })
        model().setPresetName (slot, slot == 3 ? "Fine" : "Lost");
    mDevice->withState ([] (SimulatedDeviceState& state)
                        {
        state.mPresets[3].mName = "Fine";
        state.mPresets[4].mName = "Lost"; });
    const auto fine = presetFolder().getChildFile ("Fine.prs"), lost = presetFolder().getChildFile ("Lost.prs");
    syncs.fail (lost);

    // The device side of the run is closed (the names are asked for); the run then waits for
    // the disk, whose folder sync holds.
    drop (frame().getDeviceList(), { 3, 4 }, frame().getFileList(), 0, true);
    ASSERT_TRUE (runUntil ([&]
                           { return syncs.isHolding() && ! codesOf (mDevice->getHostLog(), { (int) DeviceCommand::RequestPresetNames }).empty(); },
                           RunMs));
    EXPECT_FALSE (frame().getRun().isIdle());
    EXPECT_FALSE (frame().areControlsEnabled());
    EXPECT_TRUE (mMessages.getCalls().empty());

    // Each synced before it is renamed, then the folder, off the message thread; the file the
    // disk did not confirm is reported, and only that one.
    syncs.open();
    runToTheEnd();
    EXPECT_TRUE (fine.existsAsFile() && lost.existsAsFile());
    const auto synced = syncs.getSynced();
    EXPECT_TRUE (synced.contains (fine) && synced.contains (lost) && synced.contains (presetFolder()));
    EXPECT_EQ (synced.getLast(), presetFolder());
    EXPECT_FALSE (syncs.wasOnMessageThread());
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mEntries, (juce::Array<ReportEntry> { ReportEntry { "Lost.prs", PresetFileNames::describeWrite (AtomicFile::Outcome::NotConfirmed, lost) } }));
}

TEST_F (PresetsManagerEndToEnd, APageLeftDuringASaveRunStillWritesItsFilesAndTellsAFailure)
{
    open (DeviceModel::Pello);
    mDevice->setLatencyMs (5);
    DiskSyncs syncs;
    syncs.open();
    const auto names = model().getPresetNames();
    const auto first = PresetFileNames::presetFileFor (presetFolder(), names[0]);
    syncs.fail (first);

    drop (frame().getDeviceList(), allSlots(), frame().getFileList(), 0, true);
    ASSERT_TRUE (runUntil ([&]
                           { return frame().getRun().getCurrentStep() > 5; },
                           RunMs));
    mPage.reset();

    // The report of the stopped run, then the one of the disk, which names the file it did
    // not confirm.
    ASSERT_TRUE (runUntil ([&]
                           { return mMessages.getCalls().size() == 2; },
                           RunMs));
    EXPECT_TRUE (syncs.getSynced().contains (first));
    EXPECT_TRUE (syncs.getSynced().contains (presetFolder()));
    const auto& told = mMessages.getCalls()[1];
    EXPECT_EQ (told.mTitle, "Warning");
    EXPECT_EQ (told.mEntries, (juce::Array<ReportEntry> { ReportEntry { first.getFileName(), PresetFileNames::describeWrite (AtomicFile::Outcome::NotConfirmed, first) } }));
}

TEST_F (PresetsManagerEndToEnd, AvailableFilesShowWhatARunWroteOnceItHasEnded)
{
    open (DeviceModel::Pello);
    mDevice->setLatencyMs (5);
    const auto listed = [this]
    {
        juce::Array<juce::File> files;
        for (const auto& row : frame().getFileList().mItems)
            files.add (row.mFile);
        return files;
    };
    ASSERT_TRUE (listed().isEmpty());

    // The device goes away half-way: no names come to rebuild the lists, and the run stops.
    drop (frame().getDeviceList(), allSlots(), frame().getFileList(), 0, true);
    ASSERT_TRUE (runUntil ([&]
                           { return frame().getRun().getCurrentStep() > 10; },
                           RunMs));
    mDevice->unplug();
    ASSERT_TRUE (runUntil ([&]
                           { return frame().getRun().isIdle() && frame().areControlsEnabled(); },
                           RunMs));

    // Once the files it wrote are on the disk, the list shows them, without reopening the page.
    ASSERT_TRUE (filesWritten (model()));
    auto onDisk = presetFolder().findChildFiles (juce::File::findFiles, false, "*.prs");
    auto shown = listed();
    onDisk.sort();
    shown.sort();
    EXPECT_GT (onDisk.size(), 0);
    EXPECT_EQ (shown, onDisk);
}

TEST_F (PresetsManagerEndToEnd, PelloMovesAndCopiesReorderTheDeviceAsTheListShowedThem)
{
    open (DeviceModel::Pello);

    struct Case
    {
        juce::Array<int> mRows;
        int mDropRow;
        bool mInsert;
        std::vector<int> mExpectedHead; // which original slot each of slots 0.. holds afterwards
    };
    const Case cases[] = {
        { { 2, 3 }, 7, true, { 0, 1, 4, 5, 6, 2, 3, 7 } },
        { { 5, 6 }, 2, true, { 0, 1, 5, 6, 2, 3, 4, 7 } },
        { { 2, 3, 4 }, 10, false, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 13 } },
        { { 10, 11, 12 }, 2, false, { 0, 1, 10, 11, 12, 5, 6, 7, 8, 9, 10, 11, 12, 13 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mDropRow);
        mDevice->withState ([] (SimulatedDeviceState& state)
                            {
            for (int slot = 0; slot < 100; ++slot)
                state.mPresets[(size_t) slot].mName = "N" + juce::String (slot); });
        mDevice->clearHostLog();
        mMessages.clear();

        drop (frame().getDeviceList(), c.mRows, frame().getDeviceList(), c.mDropRow, c.mInsert);
        runToTheEnd();
        EXPECT_EQ (mMessages.getCalls().size(), c.mInsert ? 0u : 1u);

        const auto names = deviceNames (mDevice->getState());
        for (size_t slot = 0; slot < c.mExpectedHead.size(); ++slot)
            EXPECT_EQ (names[(int) slot], "N" + juce::String (c.mExpectedHead[slot])) << slot;
        // The names are asked for once the run has ended.
        ASSERT_TRUE (runUntil ([&]
                               { return codesOf (mDevice->getHostLog(), { 9 }).size() == 1; },
                               RunMs));
        EXPECT_EQ (codesOf (mDevice->getHostLog(), { 9, 14 }), (std::vector<int> { 14, 9 }));
        ASSERT_TRUE (runUntil ([&]
                               { return frame().getDeviceList().mItems[4].mText == names[4]; },
                               RunMs));
    }
}

TEST_F (PresetsManagerEndToEnd, PelloBackupRunSavesAllInstallsTheFactoryPresetsAndCloses)
{
    mDevice = plug (DeviceModel::Pello);
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    ASSERT_TRUE (runUntil ([&]
                           { return model().getPresetName (99).isNotEmpty(); },
                           ConnectMs));
    mDevice->withState ([] (SimulatedDeviceState& state)
                        {
        for (int slot = 0; slot < 100; ++slot)
        {
            state.mPresets[(size_t) slot].mName = "Old " + juce::String (slot);
            state.mPresets[(size_t) slot].mValues[0] = 50;
        } });
    mDevice->withState ([] (SimulatedDeviceState& state)
                        { state.mPresets[5].mName = "../A/B"; });
    model().mPresetFolder.getChildFile ("Backup").createDirectory();
    auto factory = model().mFactoryPresetFolder;
    ASSERT_TRUE (factory.createDirectory());
    std::array<int, 25> values {};
    for (auto name : { "Alpha", "Bravo", "Charlie" })
        writePelloFile (factory.getChildFile (juce::String (name) + ".prs"), values, "Cab 1");
    // The page takes the names the device has now.
    for (int slot = 0; slot < 100; ++slot)
        model().setPresetName (slot, mDevice->getState().mPresets[(size_t) slot].mName);

    model().mInstallFactoryPresets = true;
    openPage();
    EXPECT_FALSE (model().mInstallFactoryPresets);
    ASSERT_TRUE (runUntil ([]
                           { return ! PageRequests::get().isRequested (RequestedPage::Presets); },
                           RunMs));

    const auto backup = model().mPresetFolder.getChildFile ("Backup(2)");
    EXPECT_EQ (static_cast<PresetsManager&> (*mPage).getBackupFolder(), backup);
    EXPECT_EQ (backup.getNumberOfChildFiles (juce::File::findFiles), 100);
    EXPECT_TRUE (backup.getChildFile ("0 Old 0.prs").existsAsFile());
    EXPECT_TRUE (backup.getChildFile ("5 AB.prs").existsAsFile());
    EXPECT_TRUE (backup.getChildFile ("99 Old 99.prs").existsAsFile());
    EXPECT_EQ (model().mPresetFolder.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.prs"), 0);

    const auto state = mDevice->getState();
    EXPECT_EQ (deviceNames (state)[0], "ALPHA");
    EXPECT_EQ (deviceNames (state)[2], "CHARLIE");
    const auto fresh = SimulatedDeviceState::makeDefault (DeviceModel::Pello);
    for (int slot = 3; slot < 100; ++slot)
        EXPECT_EQ (state.mPresets[(size_t) slot].mName, fresh.mPresets[(size_t) slot].mName) << slot;

    // Two FinishRuns, the names asked for only after the second was answered.
    ASSERT_TRUE (runUntil ([&]
                           { return codesOf (mDevice->getHostLog(), { 9 }).size() == 1; },
                           RunMs));
    EXPECT_EQ (codesOf (mDevice->getHostLog(), { 9, 14 }), (std::vector<int> { 14, 14, 9 }));
    EXPECT_TRUE (mMessages.getCalls().empty());
}

TEST_F (PresetsManagerEndToEnd, AnUnplugDuringASaveRunLosesNoFileAndThePageRecovers)
{
    open (DeviceModel::Pello);
    mDevice->setLatencyMs (5);

    // Every slot already has its file, which the run replaces.
    const auto names = model().getPresetNames();
    for (int slot = 0; slot < 100; ++slot)
        presetFolder().getChildFile (names[(size_t) slot] + ".prs").replaceWithText ("<PRS old=\"1\"/>");
    frame().refreshFileList();

    drop (frame().getDeviceList(), allSlots(), frame().getFileList(), 0, true);
    ASSERT_TRUE (runUntil ([&]
                           { return frame().getRun().getCurrentStep() > 20; },
                           RunMs));
    mDevice->unplug();
    ASSERT_TRUE (runUntil ([&]
                           { return frame().getRun().isIdle() && frame().areControlsEnabled(); },
                           RunMs));

    // Each file is either the old one or a whole new one; nothing else was left behind.
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 100);
    int replaced = 0;
    for (int slot = 0; slot < 100; ++slot)
    {
        const auto text = presetFolder().getChildFile (names[(size_t) slot] + ".prs").loadFileAsString();
        const bool old = text == "<PRS old=\"1\"/>";
        replaced += old ? 0 : 1;
        EXPECT_TRUE (old || (text.contains ("<PRS") && text.trimEnd().endsWith ("</PRS>"))) << slot;
    }
    EXPECT_GT (replaced, 10);
    EXPECT_LT (replaced, 100);
    ASSERT_FALSE (mMessages.getCalls().empty());
    EXPECT_EQ (mMessages.getCalls().back().mTitle, "Warning");

    // Back again, the same page saves.
    mDevice->replug();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    ASSERT_TRUE (runUntil ([&]
                           { return model().getPresetName (99) == names[99]; },
                           ConnectMs));
    presetFolder().getChildFile (names[99] + ".prs").deleteFile();
    drop (frame().getDeviceList(), { 99 }, frame().getFileList(), 0, true);
    runToTheEnd();
    EXPECT_TRUE (presetFolder().getChildFile (names[99] + ".prs").existsAsFile());
}

TEST_F (PresetsManagerEndToEnd, HR310MoveEndsWithStoreThenDumpAndManagerModeIsLeftOnClose)
{
    open (DeviceModel::HR310);
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getState().mManagerMode; },
                           ConnectMs));
    mDevice->withState ([] (SimulatedDeviceState& state)
                        {
        for (int slot = 0; slot < 100; ++slot)
            state.mPresets[(size_t) slot].mName = "N" + juce::String (slot); });

    drop (frame().getDeviceList(), { 1, 2, 3 }, frame().getDeviceList(), 9, true);
    runToTheEnd();

    const auto commands = commandsOf (mDevice->getHostLog());
    std::vector<int> codes;
    for (const auto& command : commands)
        if (command.mCode == 104 || command.mCode == 115 || command.mCode == 100)
            codes.push_back (command.mCode);
    EXPECT_EQ (codes, (std::vector<int> { 104, 104, 104, 115, 100 }));

    const auto names = deviceNames (mDevice->getState());
    EXPECT_EQ (names.joinIntoString (",").upToFirstOccurrenceOf (",N9,", false, false), "N0,N4,N5,N6,N7,N8,N1,N2,N3");
    EXPECT_EQ (model().getPresetName (1), "N4");

    // Closing the page leaves manager mode, which ends the connection.
    auto* reader = DeviceReaderThread::getInstance (false);
    mPage.reset();
    ASSERT_TRUE (runUntil ([&]
                           { return ! mDevice->getState().mManagerMode; },
                           ConnectMs));
    EXPECT_TRUE (runUntil ([&]
                           { return DeviceReaderThread::getInstance (false) != reader && isConnectedTo (mDevice); },
                           ConnectMs));
}

TEST_F (PresetsManagerEndToEnd, KS640SavesThroughTheReceivedStoreAndLoadsPastARefusedFile)
{
    open (DeviceModel::KS640);
    ASSERT_TRUE (runUntil ([&]
                           { return model().getPresetName (99).isNotEmpty(); },
                           ConnectMs));
    mDevice->withState ([] (SimulatedDeviceState& state)
                        { state.mPresets[12].mName = "Lead"; });
    model().setPresetName (12, "Lead");

    drop (frame().getDeviceList(), { 12 }, frame().getFileList(), 0, true);
    runToTheEnd();
    const auto lead = presetFolder().getChildFile ("Lead.prs");
    ASSERT_TRUE (lead.existsAsFile());
    PresetBlock block;
    EXPECT_TRUE (block.loadFile (lead));

    // The first file goes away before the run reads it; the second is still written.
    ASSERT_TRUE (lead.copyFileTo (presetFolder().getChildFile ("A Gone.prs")));
    ASSERT_TRUE (lead.copyFileTo (presetFolder().getChildFile ("B Good.prs")));
    frame().refreshFileList();
    const juce::Array<int> rows { fileRow ("A Gone.prs"), fileRow ("B Good.prs") };
    presetFolder().getChildFile ("A Gone.prs").deleteFile();
    mMessages.clear();
    drop (frame().getFileList(), rows, frame().getDeviceList(), 40, false);
    runToTheEnd();

    const auto state = mDevice->getState();
    EXPECT_EQ (state.mPresets[40].mName, "Preset 41");
    EXPECT_EQ (state.mPresets[41].mName, "B GOOD");
    ASSERT_EQ (mMessages.getCalls().size(), 2u);
    ASSERT_EQ (mMessages.getCalls()[1].mEntries.size(), 1);
    EXPECT_EQ (mMessages.getCalls()[1].mEntries[0].mName, "A Gone.prs");
    EXPECT_EQ (frame().getEngineInterval(), PresetsManagerHR::FastIntervalMs);
}

TEST_F (PresetsManagerEndToEnd, KS640LoadRefusesARandomSetUpAndWritesTheOthers)
{
    open (DeviceModel::KS640);
    ASSERT_TRUE (runUntil ([&]
                           { return model().getPresetName (99).isNotEmpty(); },
                           ConnectMs));

    // A 300-byte ".pks" whose amp model and simulation mode lie far outside the tables, and a
    // plain one: product 2, every other integer 0.
    std::vector<juce::uint8> random (300, 0), plain (352, 0);
    random[0] = plain[0] = 2;
    random[20 + 10 + 4 * 32] = 76; // channel A's amp model
    random[186 + 10 + 4 * 2] = 118; // channel B's simulation mode
    const auto bad = presetFolder().getChildFile ("A Random.pks");
    ASSERT_TRUE (bad.replaceWithData (random.data(), random.size()));
    const auto good = presetFolder().getChildFile ("B Plain.pks");
    ASSERT_TRUE (good.replaceWithData (plain.data(), plain.size()));
    expectLoadRefused (bad, "Row 2 \"PwAmp Model\" (channel A) holds 76, outside 0 to 7.", good, 40);
}

TEST_F (PresetsManagerEndToEnd, HR310RunLongerThanTheSilenceLimitKeepsTheLink)
{
    open (DeviceModel::HR310);
    ASSERT_TRUE (runUntil ([&]
                           { return model().getPresetName (99).isNotEmpty(); },
                           ConnectMs));
    auto* reader = DeviceReaderThread::getInstance (false);

    // Sixty copies paced at two ticks of 50 ms: more than 6 s.
    juce::Array<int> rows;
    for (int row = 0; row < 60; ++row)
        rows.add (row);
    const auto start = juce::Time::getMillisecondCounter();
    drop (frame().getDeviceList(), rows, frame().getDeviceList(), 40, false);
    runToTheEnd();
    EXPECT_GT (juce::Time::getMillisecondCounter() - start, 5000u);
    EXPECT_EQ (DeviceReaderThread::getInstance (false), reader);
    EXPECT_EQ (codesOf (mDevice->getHostLog(), { 103 }).size(), 60u);
    EXPECT_EQ (mDevice->getState().mPresets[99].mName, "Preset 60");
}

TEST_F (PresetsManagerEndToEnd, PelloSwitchedToAnOrloDuringALoadStopsSaysWhatWasDoneAndSavesAgain)
{
    open (DeviceModel::Pello);
    const auto orlo = plug (DeviceModel::Orlo, 1);
    switchDuringAnEightyFileLoad (orlo, false);

    // The page that stayed follows the new device.
    EXPECT_TRUE (frame().getRun().isIdle());
    EXPECT_TRUE (frame().areControlsEnabled());
    mDevice = orlo;
    expectAPageSavesAgain();
}

TEST_F (PresetsManagerEndToEnd, HR310PageGoneOnASwitchToAKS640LeavesManagerModeOnTheHR310Only)
{
    open (DeviceModel::HR310);
    const auto ks640 = plug (DeviceModel::KS640, 1);
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getState().mManagerMode && model().getPresetName (99).isNotEmpty(); },
                           ConnectMs));
    const auto hr310 = mDevice;
    switchDuringAnEightyFileLoad (ks640, true);

    // The HR-310 was told to leave, as the last report of its link; the KS-640 was not.
    const auto hrLog = hr310->getHostLog();
    ASSERT_FALSE (hrLog.empty());
    const auto last = parseHostCommand (hrLog.back());
    ASSERT_TRUE (last.has_value());
    EXPECT_EQ (last->mCode, (int) DeviceCommand::LeaveManagerMode);
    EXPECT_FALSE (hr310->getState().mManagerMode);
    EXPECT_EQ (codesOf (ks640->getHostLog(), { (int) DeviceCommand::LeaveManagerMode }).size(), 0u);

    // The next page works on the KS-640, in its manager mode.
    mDevice = ks640;
    expectAPageSavesAgain();
    EXPECT_TRUE (ks640->getState().mManagerMode);
}

TEST_F (PresetsManagerEndToEnd, HR310PageThatOutlivesAReconnectionEntersManagerModeAgain)
{
    open (DeviceModel::HR310);
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getState().mManagerMode && model().getPresetName (99).isNotEmpty(); },
                           ConnectMs));
    auto* reader = DeviceReaderThread::getInstance (false);
    mDevice->clearHostLog();

    model().mReconnectRequested = true;
    ASSERT_TRUE (runUntil ([&]
                           { return DeviceReaderThread::getInstance (false) != reader && isConnectedTo (mDevice); },
                           ConnectMs));
    ASSERT_TRUE (runUntil ([&]
                           { return mDevice->getState().mManagerMode; },
                           ConnectMs));

    // Left as the old link closed, entered on the new one.
    const auto codes = codesOf (mDevice->getHostLog(), { (int) DeviceCommand::EnterManagerMode, (int) DeviceCommand::LeaveManagerMode });
    EXPECT_EQ (codes, (std::vector<int> { 111, 110 }));
    expectAPageSavesAgain();
}
