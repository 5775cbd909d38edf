/*
 * Builds the surroundings of a librarian page: the constructor fakes the clock, marks both device
 * threads open without starting them and writes the files, and the destructor resets the clock.
 */
#include "LibrarianTestBench.h"
#include "device/Clock.h"

LibrarianTestBench::LibrarianTestBench (std::initializer_list<const char*> fileNames)
{
    // The clock source captures this, so a test moves time by writing mNow, and the destructor
    // must drop the source before the bench goes.
    Clock::setSourcesForTests ([this]
                               { return mNow; },
                               {});
    mReader.mDeviceOpen = true;
    mWriter.mDeviceOpen = true;

    for (auto* name : fileNames)
        mFolder.getFolder().getChildFile (juce::String (name) + ".spk").replaceWithText ("impulse");
}

LibrarianTestBench::~LibrarianTestBench()
{
    Clock::resetForTests();
}

bool LibrarianTestBench::dispatchUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

PageContext LibrarianTestBench::makeContext (MessageService& messages)
{
    auto& model = *CentralModel::getInstance();
    model.mDeviceModel = DeviceModel::Pello;
    // Both lambdas capture this, so the context must not outlive the bench.
    return { model, [this]
             { return &mWriter; },
             [this]
             { return &mReader; },
             messages };
}
