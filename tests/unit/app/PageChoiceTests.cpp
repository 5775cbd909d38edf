/*
 * Checks the rules that pick the main page and status text for a device connection, by feeding
 * choosePage plain input values and comparing both parts of the result. Helpers build an input for
 * an established connection, and each table row then changes only what its rule looks at. Time is
 * part of the input, so the waiting period is tested without a real clock. The second test covers
 * several page requests set at once, and the last one pins the wording that getStatusText gives
 * for a status.
 */
#include "app/PageChoice.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{
// Must stay well above the ages subtracted from it, because a first report time of 0 stands for no
// report at all. The oldest report used is at 100000 - 5000 = 95000.
constexpr juce::int64 Now = 100000;

// A connection that has stood long enough, in normal mode, with no page request.
PageChoiceInput connected (DeviceModel model, int major, int minor)
{
    // The request flags and mCurrentPage are not set below and keep their defaults. Rows that
    // expect an editor page rely on those flags starting out false.
    PageChoiceInput input;
    input.mDeviceCount = 1;
    // Must be neither empty nor FFFFFFFF, since the table expects a different result for each of
    // those.
    input.mSerial = "01001001";
    input.mDataReceived = true;
    // The report is 5000 ms old, past the 1000 ms at which the table expects waiting to end, so
    // rows that leave it alone reach the later rules.
    input.mFirstReportTime = Now - 5000;
    input.mNowMs = Now;
    input.mModel = model;
    input.mMode = DeviceMode::Normal;
    input.mFirmwareMajor = major;
    input.mFirmwareMinor = minor;
    return input;
}

struct ChoiceCase
{
    // Appended to a failed expectation, so that the failing row can be found in a loop where the
    // rows share the same source lines.
    const char* mWhat;
    PageChoiceInput mInput;
    PageChoice mExpected;
};

// Takes the input by value, so a change made for one row never leaks into the shared base or into
// another row. The std::function parameter fixes the argument type, which lets the callers write
// their lambdas with auto&.
PageChoiceInput with (PageChoiceInput input, std::function<void (PageChoiceInput&)> change)
{
    change (input);
    return input;
}

const PageChoice Waiting { MainPage::None, StatusText::Waiting };
const PageChoice Incompatible { MainPage::None, StatusText::IncompatibleFirmware };

PageChoice shows (MainPage page)
{
    // A chosen page comes with Unchanged, so a row built with this also checks that no waiting or
    // error status is returned beside the page.
    return { page, StatusText::Unchanged };
}
} // namespace

TEST (MainComponentPageChoice, FollowsTheRulesInTheirOrder)
{
    // 2.0 is the lowest version the table accepts for this model; 1.99 is refused, so a high minor
    // number does not make up for a low major one.
    const auto hr = connected (DeviceModel::HR310, 2, 0);
    // 1.14 is the lowest accepted version here. 1.13 and 0.99 are refused, while 2.0 passes
    // although its minor number is below 14, so the minor counts only when the major is 1.
    const auto ks = connected (DeviceModel::KS640, 1, 14);
    // 1.0 would be refused for either of the other two models, which makes this base show that no
    // threshold applies.
    const auto pello = connected (DeviceModel::Pello, 1, 0);

    // Some rows break two rules at once to fix their order. A blank serial with a 10 ms old report
    // still waits, and update mode wins over a blank serial, an old HR-310 firmware or an unknown
    // Pello one. Major 255 means unknown and must give Waiting, although as a plain number it
    // would pass the thresholds. An unknown mode keeps the current page for HR-310 and KS-640 but
    // leads to the update page for Pello.
    const std::vector<ChoiceCase> cases = {
        { "empty device table", with (hr, [] (auto& i)
                                      { i.mDeviceCount = 0; }),
          { MainPage::None, StatusText::NoDevice } },
        { "no device selected", with (hr, [] (auto& i)
                                      { i.mSerial = {}; }),
          Waiting },
        { "nothing received yet", with (hr, [] (auto& i)
                                        { i.mDataReceived = false; }),
          Waiting },
        { "no first report", with (hr, [] (auto& i)
                                   { i.mFirstReportTime = 0; }),
          Waiting },
        { "first report 999 ms old", with (hr, [] (auto& i)
                                           { i.mFirstReportTime = Now - 999; }),
          Waiting },
        { "first report 1000 ms old", with (hr, [] (auto& i)
                                            { i.mFirstReportTime = Now - 1000; }),
          shows (MainPage::HR310Editor) },

        { "blank device in normal mode", with (hr, [] (auto& i)
                                               { i.mSerial = "FFFFFFFF"; }),
          { MainPage::None, StatusText::NoSerial } },
        { "blank device waits like any other", with (hr, [] (auto& i)
                                                     { i.mSerial = "FFFFFFFF"; i.mFirstReportTime = Now - 10; }),
          Waiting },
        { "blank device in update mode", with (hr, [] (auto& i)
                                               { i.mSerial = "FFFFFFFF"; i.mMode = DeviceMode::Update; }),
          shows (MainPage::FirmwareUpdate) },

        { "HR-310 firmware unknown", with (hr, [] (auto& i)
                                           { i.mFirmwareMajor = 255; }),
          Waiting },
        { "HR-310 1.9", connected (DeviceModel::HR310, 1, 9), Incompatible },
        { "HR-310 1.99", connected (DeviceModel::HR310, 1, 99), Incompatible },
        { "HR-310 2.0", hr, shows (MainPage::HR310Editor) },
        { "HR-310 memory request", with (hr, [] (auto& i)
                                         { i.mMemoryRequested = true; }),
          shows (MainPage::HR310Impulses) },
        { "HR-310 presets request", with (hr, [] (auto& i)
                                          { i.mPresetsRequested = true; }),
          shows (MainPage::HR310Presets) },
        { "HR-310 setup request", with (hr, [] (auto& i)
                                        { i.mSetupRequested = true; }),
          shows (MainPage::Setup) },
        { "HR-310 update mode", with (hr, [] (auto& i)
                                      { i.mMode = DeviceMode::Update; }),
          shows (MainPage::FirmwareUpdate) },
        { "HR-310 update mode with an old firmware", with (connected (DeviceModel::HR310, 1, 0), [] (auto& i)
                                                           { i.mMode = DeviceMode::Update; }),
          shows (MainPage::FirmwareUpdate) },
        { "HR-310 mode unknown keeps the page", with (hr, [] (auto& i)
                                                      { i.mMode = DeviceMode::Unknown; i.mCurrentPage = MainPage::HR310Presets; }),
          shows (MainPage::HR310Presets) },

        { "KS-640 firmware unknown", with (ks, [] (auto& i)
                                           { i.mFirmwareMajor = 255; }),
          Waiting },
        { "KS-640 0.99", connected (DeviceModel::KS640, 0, 99), Incompatible },
        { "KS-640 1.13", connected (DeviceModel::KS640, 1, 13), Incompatible },
        { "KS-640 1.14", ks, shows (MainPage::KS640Editor) },
        { "KS-640 2.0", connected (DeviceModel::KS640, 2, 0), shows (MainPage::KS640Editor) },
        { "KS-640 memory request", with (ks, [] (auto& i)
                                         { i.mMemoryRequested = true; }),
          shows (MainPage::KS640Impulses) },
        { "KS-640 presets request", with (ks, [] (auto& i)
                                          { i.mPresetsRequested = true; }),
          shows (MainPage::KS640Presets) },
        { "KS-640 setup request", with (ks, [] (auto& i)
                                        { i.mSetupRequested = true; }),
          shows (MainPage::Setup) },
        { "KS-640 update mode", with (ks, [] (auto& i)
                                      { i.mMode = DeviceMode::Update; }),
          shows (MainPage::FirmwareUpdate) },
        { "KS-640 mode unknown keeps the page", with (ks, [] (auto& i)
                                                      { i.mMode = DeviceMode::Unknown; i.mCurrentPage = MainPage::KS640Editor; }),
          shows (MainPage::KS640Editor) },

        { "Pello firmware unknown", with (pello, [] (auto& i)
                                          { i.mFirmwareMajor = 255; }),
          Waiting },
        { "Pello has no firmware threshold", pello, shows (MainPage::PelloEditor) },
        { "Orlo shares the Pello pages", connected (DeviceModel::Orlo, 2, 1), shows (MainPage::PelloEditor) },
        { "Pello memory request", with (pello, [] (auto& i)
                                        { i.mMemoryRequested = true; }),
          shows (MainPage::PelloImpulses) },
        { "Pello presets request", with (pello, [] (auto& i)
                                         { i.mPresetsRequested = true; }),
          shows (MainPage::PelloPresets) },
        { "Pello setup request", with (pello, [] (auto& i)
                                       { i.mSetupRequested = true; }),
          shows (MainPage::Setup) },
        { "Pello update mode", with (pello, [] (auto& i)
                                     { i.mMode = DeviceMode::Update; }),
          shows (MainPage::FirmwareUpdate) },
        { "Pello mode unknown", with (pello, [] (auto& i)
                                      { i.mMode = DeviceMode::Unknown; i.mCurrentPage = MainPage::PelloEditor; }),
          shows (MainPage::FirmwareUpdate) },
        { "Pello update mode, firmware unknown", with (pello, [] (auto& i)
                                                       { i.mMode = DeviceMode::Update; i.mFirmwareMajor = 255; }),
          shows (MainPage::FirmwareUpdate) },

        { "no model", connected (DeviceModel::None, 2, 0), shows (MainPage::None) },
    };

    for (const auto& c : cases)
    {
        const auto choice = choosePage (c.mInput);
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
        // failing row.
        EXPECT_EQ (choice.mPage, c.mExpected.mPage) << c.mWhat;
        EXPECT_EQ (choice.mStatus, c.mExpected.mStatus) << c.mWhat;
    }
}

// With several requests set, the first in the order memory, presets, setup decides the page; with
// none set, the model's editor is shown.
TEST (MainComponentPageChoice, RequestsAreTestedMemoryThenPresetsThenSetup)
{
    struct RequestCase
    {
        bool mMemory, mPresets, mSetup;
        // The setup page is shared between models, so these two differ in every row except the one
        // where setup alone is requested.
        MainPage mHR, mPello;
    };

    // Each row drops requests from the front of the order. In the second row memory and setup are
    // set without presets, and memory still wins.
    const RequestCase cases[] = {
        { true, true, true, MainPage::HR310Impulses, MainPage::PelloImpulses },
        { true, false, true, MainPage::HR310Impulses, MainPage::PelloImpulses },
        { false, true, true, MainPage::HR310Presets, MainPage::PelloPresets },
        { false, false, true, MainPage::Setup, MainPage::Setup },
        { false, false, false, MainPage::HR310Editor, MainPage::PelloEditor },
    };

    for (const auto& c : cases)
    {
        // Both inputs are built anew for each row with versions that pass the firmware rules, so
        // only the flags decide the page.
        auto hr = connected (DeviceModel::HR310, 2, 3);
        auto pello = connected (DeviceModel::Pello, 2, 1);
        // Iterates over pointers so that the flags are written to hr and pello themselves; a list
        // of values would hold copies and leave both unchanged.
        for (auto* input : { &hr, &pello })
        {
            input->mMemoryRequested = c.mMemory;
            input->mPresetsRequested = c.mPresets;
            input->mSetupRequested = c.mSetup;
        }

        // GoogleTest prints each bool as a word, so a failure in the second row ends in
        // truefalsetrue, read as memory, presets, setup.
        EXPECT_EQ (choosePage (hr).mPage, c.mHR) << c.mMemory << c.mPresets << c.mSetup;
        EXPECT_EQ (choosePage (pello).mPage, c.mPello) << c.mMemory << c.mPresets << c.mSetup;
    }
}

TEST (MainComponentPageChoice, StatusTexts)
{
    EXPECT_EQ (getStatusText (StatusText::NoDevice), "No device connected");
    EXPECT_EQ (getStatusText (StatusText::Waiting), "Waiting for connection...");
    EXPECT_EQ (getStatusText (StatusText::NoSerial), "No serial...");
    // The comparison is exact, so the line break inside the text and the final full stop are part
    // of what is checked.
    EXPECT_EQ (getStatusText (StatusText::IncompatibleFirmware), "Incompatible firmware version.\nPlease update your Corvane.");
    EXPECT_EQ (getStatusText (StatusText::Unchanged), "");
}
