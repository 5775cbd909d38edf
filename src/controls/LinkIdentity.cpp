#include "LinkIdentity.h"
#include "device/CentralModel.h"
#include "device/DeviceReader.h"
#include "device/DeviceWriter.h"

LinkIdentity LinkIdentity::current (const PageContext& context)
{
    auto* reader = context.getReader();
    auto* writer = context.getWriter();
    if (reader == nullptr || writer == nullptr || ! reader->mDeviceOpen || ! writer->mDeviceOpen
        || reader->mCloseRequested || writer->mCloseRequested)
        return {};

    return { reader, writer, reader->mFirstReportTime.load(), context.getModel().getSerial() };
}

bool LinkIdentity::isSameLink (const LinkIdentity& other) const
{
    // Reader and writer objects of a replaced link may be made again at the same addresses:
    // the time of the first report tells them apart.
    const bool sameFirstReport = mFirstReport == other.mFirstReport || mFirstReport == 0 || other.mFirstReport == 0;
    return isOpen() && other.isOpen() && mReader == other.mReader && mWriter == other.mWriter && sameFirstReport
           && mSerial == other.mSerial;
}
