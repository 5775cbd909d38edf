#include "ShutDown.h"
#include "ConfigNotice.h"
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

void letWriterFlush()
{
    auto* writer = DeviceWriterThread::getInstance (false);
    if (writer == nullptr)
        return;

    const auto deadline = Clock::nowMs() + WriterFlushMs;
    while (writer->mDeviceOpen && ! writer->mCloseRequested && writer->hasQueuedReports()
           && Clock::nowMs() < deadline)
        juce::Thread::sleep (FlushPollMs);
}
} // namespace

void shutDownTelvo (MainComponent* mainComponent, std::ostream& notices)
{
    // Only pages queue reports worth waiting for (a page in manager mode leaves it when deleted).
    if (mainComponent != nullptr)
    {
        mainComponent->closeAllPages();
        letWriterFlush();
    }

    // A drag image fading out is a window of the animator's own, which would otherwise be
    // destroyed with the toolkit's desktop, after the display has closed.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);

    gQuitRequested = true;

    releaseDeviceLink (ThreadJoinMs);
    // A recording converted for an impulse page that went meanwhile.
    RecordingConverter::releaseAll (ThreadJoinMs);

    printConfigNotice (CentralModel::destroyInstance(), notices);
}
