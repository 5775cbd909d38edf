#pragma once

#include "controls/PageContext.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include <functional>
#include <initializer_list>

/** What a librarian page's test puts around the page: a test clock at mNow, a writer and a
    reader that are never started (the reader has the device open), a folder of ".spk" files
    and a page context over them, a connected Pello's. */
class LibrarianTestBench
{
public:
    explicit LibrarianTestBench (std::initializer_list<const char*> fileNames);
    ~LibrarianTestBench();

    /** The context over the central model, this bench's writer and reader and the messages. */
    PageContext makeContext (MessageService& messages);

    /** Runs the message loop until the condition holds; false once timeoutMs (real time) ran
        out first. */
    static bool dispatchUntil (const std::function<bool()>& condition, int timeoutMs = DispatchTimeoutMs);
    static constexpr int DispatchTimeoutMs = 30000;

    /** A writer whose thread never runs; drain takes what was queued as if it had been sent
        on a link that then went (sendAll: as if it went out whole on this one). */
    class Writer : public IdleWriter
    {
    public:
        void drain() { resetQueue(); }
    };

    juce::int64 mNow = 100000;
    TemporaryFolder mFolder;
    Writer mWriter;
    DeviceReaderThread mReader;
};
