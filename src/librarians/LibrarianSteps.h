#pragma once

#include "TransferOperation.h"

class DeviceReader;

/** What a librarian page supplies to its run: how each step is sent, where the progress of a
    step is read, how the run ends and how long a step of each kind usually takes. */
class LibrarianSteps
{
public:
    enum class Outcome
    {
        Sent, // something went to the device: the step waits for its answer
        Paced, // something went to the device; the page paces itself: the next tick goes on
        Complete, // the step has nothing more to send
        NothingSent, // the step could not send (missing or unreadable file): it ends at once
        NotYet // nothing sent yet (its file is being prepared): the step is tried again
    };

    virtual ~LibrarianSteps() = default;

    /** Called on every tick while steps remain, before the run looks for an answer. */
    virtual void runTicking() {}

    /** Whether the next step may be sent now; a page that paces its steps waits until the
        writer has sent what the step before queued. */
    virtual bool canSendNext() { return true; }

    /** Called when a run is over, whether it ended or was abandoned; a page that is being
        deleted may call it from its own destructor, so it must not rely on a derived page. */
    virtual void runEnded() {}

    /** Sends what the step's state calls for and moves the state on. */
    virtual Outcome sendStep (TransferOperation& step) = 0;

    /** Whether the device has answered what was sent last; the reader's done flag unless a
        page waits for more. */
    virtual bool isStepAnswered (DeviceReader& reader);

    /** How long the device may take to answer the step sent last, counted from when all of it
        went out; past it the run stops. Fitted to what the device does for the step. */
    virtual int getAnswerLimitMs (const TransferOperation& step) const;
    static constexpr int DefaultAnswerLimitMs = 5000;

    /** Whether what ends the run waits for the device now (a flush of the disk does not). */
    virtual bool isClosingOnDevice() const { return true; }

    /** The progress 0..1 of the step under way, and its reset when a step ends. */
    virtual float getStepProgress() = 0;
    virtual void resetStepProgress() = 0;

    /** Called on each tick once every step is done: sends and awaits what ends the run, and
        returns true when the run is over. */
    virtual bool closeRun() = 0;

    /** Whether the time left also holds still while the progress estimate agrees with it. */
    virtual bool checksProgressEstimate() const { return false; }

    /** The time a step of this kind takes before any has been measured, in milliseconds. */
    virtual int getDefaultDuration (int kind) const = 0;
};
