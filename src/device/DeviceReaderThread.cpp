/*
 * Runs the connection to the selected device: each idle pass waits until there is a device to
 * open, opens it, reads reports until a stop flag is set, then closes it. A report goes through
 * readReport to the handler for the opened model, after its arrival has been noted. Control
 * between threads is by atomic flags: mCloseRequested ends one connection, mExitRequested ends the
 * thread, and a cleared mEnabled keeps the loop idling without a device.
 */
#include "DeviceReaderThread.h"
#include "CentralModel.h"
#include "Clock.h"
#include "ConnectionSupervisor.h"
#include "DeviceAnswerSignal.h"
#include "DeviceThreadRegistry.h"
#include "QuitFlag.h"
#include "SelectedDeviceOpening.h"
#include "data/ModelProfile.h"
#include "protocol/DeviceProtocol.h"

namespace
{
constexpr int StartDelayMs = 100;
constexpr int DisabledSleepMs = 10;
constexpr int IdleRetrySleepMs = 100;
constexpr int LinkLostSleepMs = 10;
constexpr int ReadSliceMs = 100;

DeviceThreadRegistry<DeviceReaderThread> gReaders;
} // namespace

DeviceReaderThread::DeviceReaderThread() = default;

DeviceReaderThread::~DeviceReaderThread()
{
    closeDevice();
}

DeviceReaderThread* DeviceReaderThread::getInstance (bool restart)
{
    return gReaders.getInstance (restart);
}

void DeviceReaderThread::releaseAll (int timeoutMs)
{
    gReaders.releaseAll (timeoutMs);
}

bool DeviceReaderThread::isCurrentDeviceOpen()
{
    // Stays false if the registry has no reader to call back with.
    bool open = false;
    gReaders.useCurrent ([&open] (const DeviceReaderThread& reader)
                         { open = reader.mDeviceOpen; });
    return open;
}

juce::int64 DeviceReaderThread::getCreatedCount()
{
    return gReaders.getCreatedCount();
}

// Any one of these ends the current connection. mCloseRequested alone leaves the thread running,
// because run tests just the other three.
bool DeviceReaderThread::shouldStopReading() const
{
    return mExitRequested || mCloseRequested || threadShouldExit() || gQuitRequested;
}

void DeviceReaderThread::run()
{
    if (gQuitRequested)
        return;

    mOperationDone = false;
    mExitRequested = false;
    sleep (StartDelayMs);

    for (;;)
    {
        runIdlePass();

        if (mExitRequested || threadShouldExit() || gQuitRequested)
            return;
    }
}

void DeviceReaderThread::runIdlePass()
{
    // A close request applies to one connection, so it is cleared before the next pass; left set,
    // it would stop the reading loop at once.
    mCloseRequested = false;

    auto* main = CentralModel::getInstance();
    if (main == nullptr)
        return;

    if (! mEnabled)
    {
        sleep (DisabledSleepMs);
        return;
    }

    if (main->getSerial().isEmpty() || main->mDeviceModel == DeviceModel::None)
    {
        sleep (IdleRetrySleepMs);
        return;
    }

    if (! openDevice())
    {
        mDeviceOpen = false;
        sleep (IdleRetrySleepMs);
        return;
    }

    startConnection (*main);

    while (! shouldStopReading())
        readReport();

    // The flag drops before the handle goes, so a thread that polls it stops counting on the
    // device first. The signal comes last, so that a woken waiter finds the connection already
    // closed.
    mDeviceOpen = false;
    closeDevice();
    DeviceAnswerSignal::post();
}

void DeviceReaderThread::startConnection (CentralModel& main)
{
    mCloseRequested = false;

    const auto model = mOpenModel.load();
    // With no model the count stays a Pello block's, as before a device is opened.
    mParameterCount = getModelProfile (model == DeviceModel::None ? DeviceModel::Pello : model).mBlockValueCount;

    // The HR-310 and KS-640 count as in their loader until a parameter block says otherwise.
    if (isHRFamily (model))
        main.mDeviceMode = DeviceMode::Update;

    // Set after the parameter count and the device mode, so a thread that sees it become true
    // finds both ready.
    mDeviceOpen = true;
    // No report has come yet; counting from now keeps the time before the opening out of the
    // report's age.
    main.mLastReportTime = Clock::nowMs();
    DeviceAnswerSignal::post();
}

bool DeviceReaderThread::openDevice()
{
    // The old handle goes first, so this reader holds at most one, and a failed opening leaves it
    // with none. mOpenModel and the device strings change on success alone.
    closeDevice();

    auto opened = openSelectedDevice();
    if (opened.mHandle == nullptr)
        return false;

    mHandle = std::move (opened.mHandle);
    mOpenModel = opened.mModel;
    setDeviceStrings (opened.mSerial, opened.mName);
    return true;
}

void DeviceReaderThread::closeDevice()
{
    if (mHandle != nullptr)
        mHandle->close();
    mHandle.reset();
}

bool DeviceReaderThread::readReport()
{
    // The model found at opening decides, not CentralModel's, which a device info report may
    // change during the connection. Without a model there is nothing to read, so the close request
    // ends the loop instead of letting it spin.
    switch (mOpenModel.load())
    {
        case DeviceModel::Pello:
        case DeviceModel::Orlo:
            return readPelloReport();
        case DeviceModel::HR310:
            return readHR310Report();
        case DeviceModel::KS640:
            return readKS640Report();
        case DeviceModel::None:
            break;
    }

    mCloseRequested = true;
    return false;
}

bool DeviceReaderThread::readPelloReport()
{
    return readAndHandle (getModelProfile (DeviceModel::Pello).mReadTimeoutMs, &DeviceReaderThread::handlePelloReport);
}

bool DeviceReaderThread::readHR310Report()
{
    return readAndHandle (getModelProfile (DeviceModel::HR310).mReadTimeoutMs, &DeviceReaderThread::handleHR310Report);
}

bool DeviceReaderThread::readKS640Report()
{
    return readAndHandle (getModelProfile (DeviceModel::KS640).mReadTimeoutMs, &DeviceReaderThread::handleKS640Report);
}

DeviceReaderThread::ReadOutcome DeviceReaderThread::readWithin (juce::uint8* buffer, int timeoutMs)
{
    if (mHandle == nullptr)
        return ReadOutcome::Gone;

    // The wait is cut into short reads, so a close or exit request is noticed promptly.
    const auto deadline = Clock::nowMs() + timeoutMs;

    for (;;)
    {
        if (shouldStopReading())
            return ReadOutcome::Stopped;

        // With a timeout of 250 ms and a silent device, the reads wait 100, 100 and 50 ms, and the
        // next check returns Timeout.
        const auto remaining = deadline - Clock::nowMs();
        if (remaining <= 0)
            return ReadOutcome::Timeout;

        // Bytes that a read does not fill are then 0, not left over from an earlier read.
        std::fill (buffer, buffer + HidReportSize, (juce::uint8) 0);

        switch (mHandle->read (buffer, (int) juce::jmin<juce::int64> (remaining, ReadSliceMs)))
        {
            case HidReadResult::Report:
                return ReadOutcome::Report;
            case HidReadResult::Gone:
                return ReadOutcome::Gone;
            case HidReadResult::Timeout:
                break;
        }
    }
}

// The loop in runIdlePass ignores the result and tests the flags, so a path that has to end the
// connection sets mCloseRequested as well as returning false.
bool DeviceReaderThread::readAndHandle (int timeoutMs, void (DeviceReaderThread::*handler) (CentralModel&, const HidReport&))
{
    HidReport buffer {};
    auto* main = CentralModel::getInstance();
    if (main == nullptr)
        return false;

    switch (readWithin (buffer.data(), timeoutMs))
    {
        case ReadOutcome::Stopped:
            return false;

        case ReadOutcome::Gone:
            // The device is gone: this reader leaves for good, the supervisor starts another.
            sleep (LinkLostSleepMs);
            ConnectionSupervisor::requestReconnect (*this);
            mExitRequested = true;
            mEnabled = false;
            mCloseRequested = true;
            return false;

        case ReadOutcome::Timeout:
            return handleTimeout (*main);

        case ReadOutcome::Report:
            break;
    }

    // A report read while this reader was being replaced belongs to no connection.
    if (mExitRequested || threadShouldExit())
        return false;

    noteReportArrived (*main);
    (this->*handler) (*main, buffer);
    return true;
}

bool DeviceReaderThread::handleTimeout (CentralModel& main)
{
    const auto mode = main.mDeviceMode.load();

    if (isHRFamily (mOpenModel.load()))
    {
        // A device in its loader may stay silent: only this reader's handle is reopened.
        if (mode == DeviceMode::Update)
        {
            mCloseRequested = true;
            return false;
        }
    }
    else if (mode != DeviceMode::Normal)
    {
        // A Pello or Orlo outside normal mode may stay silent: read again.
        return true;
    }

    // The silence counts as a lost link. The thread is not told to exit here, unlike when the
    // handle is gone: with mEnabled cleared it idles until it is enabled again or told to leave.
    sleep (LinkLostSleepMs);
    ConnectionSupervisor::requestReconnect (*this);
    mEnabled = false;
    mCloseRequested = true;
    return false;
}

void DeviceReaderThread::noteReportArrived (CentralModel& main)
{
    // 0 is reserved for "no report yet", so a clock value of 0 is raised to 1.
    const auto now = juce::jmax<juce::int64> (1, Clock::nowMs());
    main.mDataReceived = true;

    juce::int64 none = 0;
    // Stores the time just while the field is still 0: with reports at 5000 and 5100 it stays
    // 5000.
    mFirstReportTime.compare_exchange_strong (none, now);

    if (isHRFamily (mOpenModel.load()))
        main.mLastReportTime = now;
}
