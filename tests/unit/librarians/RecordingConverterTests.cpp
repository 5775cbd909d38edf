// The recording converter: conversions off the message thread, in the order asked, each handed
// over once, and forgotten when no longer asked for.
#include "librarians/RecordingConverter.h"
#include "support/LibrarianTestBench.h"
#include "support/MessageLoopWaits.h"
#include <future>
#include <gtest/gtest.h>
#include <thread>

// The conversion function notes each file name and its thread, so the test can compare the order
// of the work, and the thread it ran on, with what it asked for.
TEST (RecordingConverter, ConvertsAheadOffTheMessageThreadAndHandsEachResultOverOnce)
{
    // Guards converted and conversionThread, which the conversion thread writes while the test
    // reads them. readyCalls has no lock, so the test relies on the ready callback running on the
    // thread that dispatches messages.
    std::mutex lock;
    std::vector<juce::String> converted;
    std::thread::id conversionThread;
    int readyCalls = 0;

    RecordingConverter converter ([&] (const juce::File& file) -> std::shared_ptr<const juce::MemoryBlock>
                                  {
                                      std::lock_guard<std::mutex> guard (lock);
                                      converted.push_back (file.getFileName());
                                      conversionThread = std::this_thread::get_id();
                                      if (file.getFileName().startsWith ("bad"))
                                          return nullptr;
                                      // length() counts characters while the block wants bytes.
                                      // The two agree only for plain ASCII names such as "a.wav",
                                      // 5 of each.
                                      return std::make_shared<const juce::MemoryBlock> (file.getFileName().toRawUTF8(), (size_t) file.getFileName().length()); },
                                  [&]
                                  { ++readyCalls; });

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto a = folder.getChildFile ("a.wav"), bad = folder.getChildFile ("bad.wav"), c = folder.getChildFile ("c.wav");

    std::shared_ptr<const juce::MemoryBlock> data;
    EXPECT_EQ (converter.take (a, data), RecordingConverter::Result::NotReady);

    // Waits until the file's conversion is handed over.
    const auto takeWhenDone = [&] (const juce::File& file)
    {
        auto result = RecordingConverter::Result::NotReady;
        // The answer is kept from inside the condition because a successful take hands the result
        // over. Calling take again after the wait would give NotReady.
        EXPECT_TRUE (LibrarianTestBench::dispatchUntil ([&]
                                                        { return (result = converter.take (file, data)) != RecordingConverter::Result::NotReady; }));
        return result;
    };

    converter.request ({ a, bad });
    // Stops the test on failure, since the next line dereferences data, which is null until a
    // conversion has been handed over.
    ASSERT_EQ (takeWhenDone (a), RecordingConverter::Result::Converted);
    EXPECT_EQ (data->toString(), "a.wav");
    EXPECT_EQ (converter.take (a, data), RecordingConverter::Result::NotReady); // handed over once
    // The null block returned for a name starting with "bad" arrives as Refused, which the caller
    // can tell from a conversion that is still waiting.
    EXPECT_EQ (takeWhenDone (bad), RecordingConverter::Result::Refused);
    EXPECT_TRUE (LibrarianTestBench::dispatchUntil ([&]
                                                    { return readyCalls > 0; }));
    {
        std::lock_guard<std::mutex> guard (lock);
        EXPECT_EQ (converted, (std::vector<juce::String> { "a.wav", "bad.wav" }));
        EXPECT_NE (conversionThread, std::this_thread::get_id());
    }

    // A file asked for again after it was handed over is converted again; one still waiting
    // to be taken is not.
    converter.request ({ c });
    // Waits for the third conversion by its record and not by take, so the result of "c.wav" is
    // still held when the next request names it.
    ASSERT_TRUE (LibrarianTestBench::dispatchUntil ([&]
                                                    {
                                                        std::lock_guard<std::mutex> guard (lock);
                                                        return converted.size() == 3; }));
    // "c.wav" stands first but is already converted, so only "a.wav" runs. The final record
    // therefore has four names, with "a.wav" twice and "c.wav" once.
    converter.request ({ c, a });
    ASSERT_EQ (takeWhenDone (a), RecordingConverter::Result::Converted);
    EXPECT_EQ (takeWhenDone (c), RecordingConverter::Result::Converted);
    std::lock_guard<std::mutex> guard (lock);
    EXPECT_EQ (converted, (std::vector<juce::String> { "a.wav", "bad.wav", "c.wav", "a.wav" }));
}

TEST (RecordingConverter, APageLeftDuringAConversionGoesAtOnceAndTheConversionEndsAlone)
{
    // The conversion holds until the test lets it go: a converter that waited for it when it
    // goes would never come back before that.
    auto started = std::make_shared<std::atomic<bool>> (false);
    // The flags and the gate are shared and captured by value because the conversion outlives the
    // converter that started it.
    auto finished = std::make_shared<std::atomic<bool>> (false);
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    int readyCalls = 0;

    {
        RecordingConverter converter ([started, finished, opened] (const juce::File& file) -> std::shared_ptr<const juce::MemoryBlock>
                                      {
                                          *started = true;
                                          opened.wait();
                                          *finished = true;
                                          return std::make_shared<const juce::MemoryBlock> (file.getFileName().toRawUTF8(), (size_t) file.getFileName().length()); },
                                      [&readyCalls]
                                      { ++readyCalls; });
        converter.request ({ juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("long.wav") });
        // The block may be left only once the conversion is running. Otherwise the test could drop
        // a request that had not begun, which is a different case.
        ASSERT_TRUE (LibrarianTestBench::dispatchUntil ([started]
                                                        { return started->load(); }));
    }

    // The gate is still closed here, so reaching this line with finished unset shows that the
    // destructor did not wait for the conversion.
    EXPECT_FALSE (finished->load());
    gate->set_value();
    // Waits, up to the given time, for the conversion left behind. The gate has to be opened
    // first, or this wait could only run out.
    EXPECT_TRUE (RecordingConverter::releaseAll (LibrarianTestBench::DispatchTimeoutMs));
    EXPECT_TRUE (finished->load());

    // Its result goes nowhere: the page is gone.
    EXPECT_TRUE (runPendingMessages());
    EXPECT_EQ (readyCalls, 0);
}
