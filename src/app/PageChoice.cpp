/*
 * Turns one snapshot of the connection state into a page and a status, without touching the window
 * or any device. choosePage first rules out the states in which no page can be shown yet, then
 * hands over to the rules of the model's family, which end in requestedPage when the device is
 * ready. The order of the tests is the priority, so moving one changes the outcome.
 */
#include "PageChoice.h"
#include "data/ModelProfile.h"
#include "device/DeviceRecords.h"

namespace
{
constexpr int UnknownVersion = 255;

// Filled by position from braces, and all members have the same type: a swapped pair would compile
// and open the wrong page.
struct ModelPages
{
    MainPage mImpulses, mPresets, mEditor;
};

PageChoice waiting()
{
    return { MainPage::None, StatusText::Waiting };
}

PageChoice show (MainPage page)
{
    return { page, StatusText::Unchanged };
}

// A compatible device in normal mode: the requested librarian or setup page, else the editor.
PageChoice requestedPage (const PageChoiceInput& input, const ModelPages& pages)
{
    // When several requests are set, memory wins over presets and presets over setup.
    if (input.mMemoryRequested)
        return show (pages.mImpulses);
    if (input.mPresetsRequested)
        return show (pages.mPresets);
    if (input.mSetupRequested)
        return show (MainPage::Setup);
    return show (pages.mEditor);
}

PageChoice chooseHRFamilyPage (const PageChoiceInput& input, const ModelPages& pages)
{
    switch (input.mMode)
    {
        case DeviceMode::Normal:
            // Tested before the compatibility check, which would otherwise judge the placeholder
            // 255 as a real version and report incompatible firmware.
            if (input.mFirmwareMajor == UnknownVersion)
                return waiting();
            if (! getModelProfile (input.mModel).acceptsFirmware (input.mFirmwareMajor, input.mFirmwareMinor))
                return { MainPage::None, StatusText::IncompatibleFirmware };
            return requestedPage (input, pages);

        case DeviceMode::Update:
            return show (MainPage::FirmwareUpdate);

        case DeviceMode::Unknown:
            break;
    }

    // While the mode is unknown the current page stays, so a passing gap in the reports does not
    // close it.
    return show (input.mCurrentPage);
}

PageChoice choosePelloPage (const PageChoiceInput& input)
{
    // Unlike the HR family, an unknown mode leads to the firmware page here, just as update mode
    // does.
    if (input.mMode != DeviceMode::Normal)
        return show (MainPage::FirmwareUpdate);

    if (input.mFirmwareMajor == UnknownVersion)
        return waiting();

    return requestedPage (input, { MainPage::PelloImpulses, MainPage::PelloPresets, MainPage::PelloEditor });
}
} // namespace

juce::String getStatusText (StatusText status)
{
    switch (status)
    {
        case StatusText::NoDevice:
            return "No device connected";
        case StatusText::Waiting:
            return "Waiting for connection...";
        case StatusText::NoSerial:
            return "No serial...";
        case StatusText::IncompatibleFirmware:
            return "Incompatible firmware version.\nPlease update your Corvane.";
        case StatusText::Unchanged:
            break;
    }

    return {};
}

PageChoice choosePage (const PageChoiceInput& input)
{
    if (input.mDeviceCount <= 0)
        return { MainPage::None, StatusText::NoDevice };

    if (input.mSerial.isEmpty() || ! input.mDataReceived)
        return waiting();

    // With a first report at 5000, a tick at 5900 still waits (900 is below 1000) and one at 6000
    // goes on. Zero needs its own test, since the difference from it would look long settled.
    if (input.mFirstReportTime == 0 || input.mNowMs - input.mFirstReportTime < FirstReportSettleMs)
        return waiting();

    // Limited to normal mode, so a device with a blank serial can still reach the firmware page in
    // update mode.
    if (input.mSerial == BlankSerial && input.mMode == DeviceMode::Normal)
        return { MainPage::None, StatusText::NoSerial };

    switch (input.mModel)
    {
        case DeviceModel::HR310:
            return chooseHRFamilyPage (input, { MainPage::HR310Impulses, MainPage::HR310Presets, MainPage::HR310Editor });
        case DeviceModel::KS640:
            return chooseHRFamilyPage (input, { MainPage::KS640Impulses, MainPage::KS640Presets, MainPage::KS640Editor });
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            return choosePelloPage (input);
        case DeviceModel::None:
            break;
    }

    return show (MainPage::None);
}
