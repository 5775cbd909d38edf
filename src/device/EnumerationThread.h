#pragma once

#include <juce_core/juce_core.h>

/** The thread that runs one enumeration pass per start and then ends; it can be started
    again once it has ended. Nobody waits for a pass: its end is seen (isPassRunning) or told
    (DeviceEnumerator::startFreshPass) afterwards. */
class EnumerationThread : public juce::Thread
{
public:
    EnumerationThread();
    /** Only an object whose pass has ended is deleted. */
    ~EnumerationThread() override;

    /** Finds the present devices and publishes the device table of the central model. */
    virtual void enumerateDevices() = 0;

    /** Starts a pass unless one of this object is still running; false when it was. */
    bool startPass();

    bool isPassRunning() const { return isThreadRunning(); }

private:
    JUCE_DECLARE_NON_COPYABLE (EnumerationThread)
};
