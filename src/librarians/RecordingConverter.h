#pragma once

#include <deque>
#include <functional>
#include <juce_events/juce_events.h>
#include <map>
#include <memory>
#include <mutex>

/** Turns the recordings of a run into what the device is sent, on a thread of its own: the
    next recording is converted while the current one is sent, and the message thread never
    waits for a conversion. Requests and results are taken on the message thread; onReady is
    called there when a conversion has finished. */
class RecordingConverter : private juce::Thread,
                           private juce::AsyncUpdater
{
public:
    /** Safe on any thread; nothing for a refused file. */
    using Conversion = std::function<std::shared_ptr<const juce::MemoryBlock> (const juce::File&)>;

    RecordingConverter (Conversion conversion, std::function<void()> onReady);
    ~RecordingConverter() override;

    /** The files to have ready, in order; any other file queued or converted is forgotten. */
    void request (const juce::Array<juce::File>& files);

    enum class Result
    {
        NotReady, // not requested, or still being converted
        Converted, // data holds what the device is sent
        Refused // the conversion refused the file
    };
    /** The file's conversion, handed over once (and forgotten here). */
    Result take (const juce::File& file, std::shared_ptr<const juce::MemoryBlock>& data);

    /** Forgets every request and result. */
    void clear();

private:
    void run() override;
    void handleAsyncUpdate() override;

    Conversion mConversion;
    std::function<void()> mOnReady;

    std::mutex mLock;
    std::deque<juce::File> mQueue; // under mLock
    std::map<juce::File, std::shared_ptr<const juce::MemoryBlock>> mResults; // under mLock; null: refused
    juce::File mConverting; // under mLock: the file being converted now

    JUCE_DECLARE_NON_COPYABLE (RecordingConverter)
};
