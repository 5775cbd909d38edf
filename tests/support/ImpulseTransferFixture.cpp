#include "ImpulseTransferFixture.h"
#include "device/Clock.h"
#include "device/protocol/DeviceProtocol.h"

void ImpulseTransferFixture::connect (DeviceModel deviceModel)
{
    mDevice = plug (deviceModel);
    model();
    ASSERT_TRUE (connects (mDevice, ConnectMs));

    // A retry the supervisor raised before the threads opened the device on their own may still
    // replace the link: wait, as a user would, until a supervisor tick has seen it stand.
    const auto connected = Clock::nowMs();
    ASSERT_TRUE (runUntil ([&]
                           { return model().mLastOkTime > connected && isConnectedTo (mDevice); },
                           ConnectMs));
    mWriter = DeviceWriterThread::getInstance (false);
    ASSERT_TRUE (runUntil ([&]
                           { return ! mWriter->isTransferUnderWay(); },
                           ConnectMs));
    mDevice->clearHostLog();
}

bool ImpulseTransferFixture::deviceReceives (size_t count)
{
    return runUntil ([&]
                     { return mDevice->getReceivedTransfers().size() >= count && ! mWriter->isTransferUnderWay(); },
                     TransferMs);
}

void ImpulseTransferFixture::expectNothingSent()
{
    runUntil ([]
              { return false; },
              QuietMs);
    for (const auto& report : mDevice->getHostLog())
        EXPECT_FALSE (report[1] >= (int) OutReport::TransferHeader && report[1] <= (int) OutReport::TransferName);
}
