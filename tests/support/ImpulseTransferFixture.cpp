#include "ImpulseTransferFixture.h"
#include "device/protocol/DeviceProtocol.h"

void ImpulseTransferFixture::connect (DeviceModel deviceModel)
{
    mDevice = plug (deviceModel);
    model();
    ASSERT_TRUE (connects (mDevice, ConnectMs));
    mWriter = DeviceWriterThread::getInstance (false);
    ASSERT_TRUE (runUntil ([&]
                           { return ! mWriter->mTransferBusy && ! mWriter->mAwaitingAck; },
                           ConnectMs));
    mDevice->clearHostLog();
}

bool ImpulseTransferFixture::deviceReceives (size_t count)
{
    return runUntil ([&]
                     { return mDevice->getReceivedTransfers().size() >= count && ! mWriter->mTransferBusy; },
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
