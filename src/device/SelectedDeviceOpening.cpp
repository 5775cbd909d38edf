#include "SelectedDeviceOpening.h"
#include "CentralModel.h"
#include "DeviceEnumerator.h"

OpenedDevice openSelectedDevice()
{
    OpenedDevice opened;
    auto* main = CentralModel::getInstance();
    if (main == nullptr)
        return opened;

    // Blank devices share their serial: the selected model's is taken first, then one of its
    // family (a Pello may name itself an Orlo once open), then any other.
    const auto model = main->mDeviceModel.load();
    const auto rank = [model] (const HidDeviceInfo& device)
    {
        const auto named = DeviceEnumerator::modelFromProduct (device.mProduct);
        if (named == model)
            return 2;
        return named != DeviceModel::None && isHRFamily (named) == isHRFamily (model) ? 1 : 0;
    };

    HidDeviceInfo info;
    opened.mHandle = HidBackend::get()->openBySerial (main->getSerial(), info, rank);
    if (opened.mHandle == nullptr)
        return opened;

    opened.mModel = model;
    opened.mSerial = info.mSerial;
    opened.mName = info.mName.isNotEmpty() ? info.mName : info.mSerial;
    return opened;
}
