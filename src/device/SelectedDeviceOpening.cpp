#include "SelectedDeviceOpening.h"
#include "CentralModel.h"

OpenedDevice openSelectedDevice()
{
    OpenedDevice opened;
    auto* main = CentralModel::getInstance();
    if (main == nullptr)
        return opened;

    HidDeviceInfo info;
    opened.mHandle = HidBackend::get()->openBySerial (main->getSerial(), info);
    if (opened.mHandle == nullptr)
        return opened;

    opened.mModel = main->mDeviceModel.load();
    opened.mSerial = info.mSerial;
    opened.mName = info.mName.isNotEmpty() ? info.mName : info.mSerial;
    return opened;
}
