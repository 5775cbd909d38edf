#pragma once

#include "CentralModelFixture.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"
#include <functional>
#include <vector>

/** A writer that is never started: the reader hands it acknowledgements, handshake changes and
    commands, and tests read them back. */
class WriterProbe : public DeviceWriterThread
{
public:
    /** The queued commands (code first, then the bytes queued), in queue order; empties the queue. */
    std::vector<std::vector<int>> takeCommands();
    /** Whether an acknowledgement is pending; clears it. */
    bool takeAcknowledge();

    /** A transfer report waits for its acknowledgement, as the writer leaves it after a write. */
    void awaitAcknowledge()
    {
        mAwaitingAck = true;
        mAckReceived = false;
        mTransferDropped = false;
    }
    /** No transfer report waits for anything. */
    void awaitNothing()
    {
        mAwaitingAck = false;
        mAckReceived = false;
    }
    bool isAwaitingAcknowledge() const { return mAwaitingAck; }
    bool isAcknowledged() const { return mAckReceived; }
    /** The device gave the transfer under way up: the writer ends it on its next scan. */
    bool isTransferDropped() const { return mTransferDropped; }
};

using CommandList = std::vector<std::vector<int>>;

/** One row of a report -> effect table: the reports fed in order, whether they ask for an
    acknowledgement, what they change, and the commands they queue. */
struct ReaderCase
{
    const char* mName;
    std::vector<HidReport> mReports;
    bool mAcknowledged;
    std::function<void (CentralModel&)> mCheck;
    CommandList mCommands {};
};

/** A reader that is never started, bound to a WriterProbe, over a central model of its own,
    with a test clock at mNow. */
class ReaderFixture : public CentralModelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Runs each case on a freshly selected device of the model in the mode, with the
        change flags cleared. */
    void runCases (DeviceModel model, DeviceMode mode, const std::vector<ReaderCase>& cases);

    /** Selects a device of the model as the supervisor would. */
    void selectDevice (DeviceModel model, const juce::String& serial = "12345678");

    /** Hands one report to the reader's handling for the selected model. */
    void feed (const HidReport& report);

    /** A device report of the type with the given bytes from byte 2 on. */
    static HidReport deviceReport (int type, std::initializer_list<int> payload);
    /** The report with bytes written from offset on. */
    static HidReport withBytes (HidReport report, int offset, const std::vector<int>& bytes);
    /** One byte per character. */
    static std::vector<int> textBytes (const char* text);

    std::atomic<juce::int64> mNow { 5000 };

    WriterProbe mWriter;
    DeviceReaderThread mReader;
};
