#include "PresetNamesRequest.h"
#include "device/DeviceWriter.h"

PresetNamesRequest::PresetNamesRequest (const PageLink& link)
    : mLink (link)
{
}

PresetNamesRequest::~PresetNamesRequest()
{
    stopTimer();
}

void PresetNamesRequest::afterSave()
{
    mChecksLeft = MaximumChecks;
    startTimer (CheckIntervalMs);
}

void PresetNamesRequest::timerCallback()
{
    auto* writer = mLink.getWriter();
    if (writer == nullptr || --mChecksLeft < 0)
    {
        stopTimer();
        return;
    }

    // The writer sends its commands in the order of their codes: queued while the save still
    // waits, the request would go out first and bring back the old names.
    if (writer->isCommandQueued ((int) DeviceCommand::Save))
        return;

    stopTimer();
    writer->queueCommand ({ (int) DeviceCommand::RequestPresetNames });
}
