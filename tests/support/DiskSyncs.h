#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/** Stands in for the disk's sync of each file and folder while it lives: records what was
    synced (a file by the target its temporary file stands for) and whether on the message
    thread, fails the files and folders it is told to fail, and holds every folder sync until
    the test opens the gate. A held sync gives up after a deadline no loaded machine reaches, so
    that a sync made on the message thread fails its test instead of hanging it. */
class DiskSyncs
{
public:
    DiskSyncs();
    /** Opens the gate; a sync still under way keeps what it needs. */
    ~DiskSyncs();

    /** A target file's sync, or a folder's, fails from now on. */
    void fail (const juce::File& path);

    /** Lets the folder syncs go, the held ones and every later one. */
    void open();

    juce::Array<juce::File> getSynced() const;
    bool wasOnMessageThread() const;
    /** A folder sync waits at the gate now. */
    bool isHolding() const;

    /** Runs the message loop until a folder sync is held, then until a timer on the message
        thread has fired a few times while it still is: the message thread does not wait for
        the disk. False past the deadline. */
    bool messagesFlowWhileHeld() const;

private:
    struct State;
    std::shared_ptr<State> mState;
};
