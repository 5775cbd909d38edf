#include "ShutDown.h"
#include "MainComponent.h"
#include "device/CentralModel.h"
#include "device/Clock.h"
#include "device/DeviceLink.h"
#include "device/DeviceWriter.h"
#include "device/QuitFlag.h"
#include "librarians/RecordingConverter.h"

namespace
{
constexpr int FlushPollMs = 1;

bool hasPendingReports (const DeviceWriter& writer)
{
    return writer.mCommandsPending || writer.mParametersPending || writer.mBlockPending
           || writer.mPresetNamePending || writer.mSerialPending || writer.mRequestPending;
}

void letWriterFlush()
{
    auto* writer = DeviceWriterThread::getInstance (false);
    if (writer == nullptr)
        return;

    const auto deadline = Clock::nowMs() + WriterFlushMs;
    while (writer->mDeviceOpen && ! writer->mCloseRequested && hasPendingReports (*writer)
           && Clock::nowMs() < deadline)
        juce::Thread::sleep (FlushPollMs);
}
} // namespace

void shutDownTelvo (MainComponent* mainComponent)
{
    // Only pages queue reports worth waiting for (a page in manager mode leaves it when deleted).
    if (mainComponent != nullptr)
    {
        mainComponent->closeAllPages();
        letWriterFlush();
    }
    gQuitRequested = true;

    releaseDeviceLink (ThreadJoinMs);
    // A recording converted for an impulse page that went meanwhile.
    RecordingConverter::releaseAll (ThreadJoinMs);

    CentralModel::destroyInstance();
}
