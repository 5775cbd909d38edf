#pragma once

#include <juce_core/juce_core.h>

/** The thread that runs one enumeration pass per start and then ends; it can be started
    again once it has ended. */
class EnumerationThread : public juce::Thread
{
public:
    EnumerationThread();
    ~EnumerationThread() override;

    /** Finds the present devices and publishes the device table of the central model. */
    virtual void enumerateDevices() = 0;

    /** Starts a pass unless one of this object is still running; false when it was. */
    bool startPass();

    /** Waits until this object's pass has ended. */
    void waitForPass();

private:
    JUCE_DECLARE_NON_COPYABLE (EnumerationThread)
};
