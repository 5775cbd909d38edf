#include "LibrarianTestBench.h"
#include "device/Clock.h"

LibrarianTestBench::LibrarianTestBench (std::initializer_list<const char*> fileNames)
{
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

PageContext LibrarianTestBench::makeContext (MessageService& messages)
{
    auto& model = *CentralModel::getInstance();
    model.mDeviceModel = DeviceModel::Pello;
    return { model, [this]
             { return &mWriter; },
             [this]
             { return &mReader; },
             messages };
}
