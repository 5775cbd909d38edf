#pragma once

#include "MainPage.h"
#include "data/DeviceModel.h"
#include <juce_core/juce_core.h>

/** What the main component's status label says, when a rule sets it. */
enum class StatusText
{
    Unchanged,
    NoDevice,
    Waiting,
    NoSerial,
    IncompatibleFirmware
};

/** The label text of a status; empty for Unchanged. */
juce::String getStatusText (StatusText status);

/** The connection state the page choice reads, gathered once per tick. */
struct PageChoiceInput
{
    int mDeviceCount = 0;
    juce::String mSerial; // empty: no device selected
    bool mDataReceived = false;
    juce::int64 mFirstReportTime = 0; // the reader's; 0: no report yet
    juce::int64 mNowMs = 0;
    DeviceModel mModel = DeviceModel::None;
    DeviceMode mMode = DeviceMode::Unknown;
    int mFirmwareMajor = 255; // 255: not reported yet
    int mFirmwareMinor = 255;
    bool mMemoryRequested = false;
    bool mPresetsRequested = false;
    bool mSetupRequested = false;
    MainPage mCurrentPage = MainPage::None;
};

/** The page to show and the status text to put up. */
struct PageChoice
{
    MainPage mPage = MainPage::None;
    StatusText mStatus = StatusText::Unchanged;

    bool operator== (const PageChoice& other) const { return mPage == other.mPage && mStatus == other.mStatus; }
};

/** How long the first report of a connection must be old before a page is built, so that the
    device information, parameters and names have arrived. */
constexpr juce::int64 FirstReportSettleMs = 1000;

/** Chooses the page from the connection state: the first rule that applies decides. */
PageChoice choosePage (const PageChoiceInput& input);
