#pragma once

#include "controls/PageLink.h"
#include <juce_events/juce_events.h>

/** Asks the device for its preset names once a save into one of its slots has left the
    writer's queue, so the preset list shows the new name at once. It waits on a timer, never
    on the message thread, and gives up when the link goes or the save never leaves. */
class PresetNamesRequest : private juce::Timer
{
public:
    explicit PresetNamesRequest (const PageLink& link);
    ~PresetNamesRequest() override;

    /** A save was queued: the request follows it. */
    void afterSave();

    static constexpr int CheckIntervalMs = 20;
    static constexpr int MaximumChecks = 250; // five seconds

private:
    void timerCallback() override;

    const PageLink& mLink;
    int mChecksLeft = 0;
};
