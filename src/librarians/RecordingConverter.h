#pragma once

#include <functional>
#include <juce_events/juce_events.h>
#include <memory>

/** Turns the recordings of a run into what the device is sent, on a thread of its own: the
    next recording is converted while the current one is sent, and the message thread never
    waits for a conversion, not even when the page goes during one. Requests and results are
    taken on the message thread; onReady is called there when a conversion has finished. */
class RecordingConverter : private juce::AsyncUpdater
{
public:
    /** Safe on any thread, and using nothing of the page: a conversion under way when the
        converter goes is finished by its thread alone, and its result dropped. Nothing for a
        refused file. */
    using Conversion = std::function<std::shared_ptr<const juce::MemoryBlock> (const juce::File&)>;

    RecordingConverter (Conversion conversion, std::function<void()> onReady);
    /** Returns at once; a thread still converting ends by itself once its conversion is done. */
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

    /** Ends the threads that deleted converters left finishing a conversion, waiting up to
        timeoutMs (the shut-down and tests); true when none is left running. A thread that does
        not end in time keeps its object, which is never deleted running. */
    static bool releaseAll (int timeoutMs);

private:
    class Worker;

    void handleAsyncUpdate() override;

    std::function<void()> mOnReady;
    std::unique_ptr<Worker> mWorker;

    JUCE_DECLARE_NON_COPYABLE (RecordingConverter)
};
