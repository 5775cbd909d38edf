/*
 * Lends a page the writer while the selection count still equals the one read at construction.
 */
#include "PageLink.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"

PageLink::PageLink (CentralModel& model, WriterAccess writer)
    : mModel (&model),
      mWriter (std::move (writer)),
      mSelection (model.getSelectionCount())
{
}

bool PageLink::holds() const
{
    return getWriter() != nullptr;
}

DeviceWriter* PageLink::getWriter() const
{
    // Compares the count, not the device, so reselecting the same device does not revive the
    // binding.
    if (mModel->getSelectionCount() != mSelection)
        return nullptr;

    auto* writer = mWriter();
    if (writer == nullptr || ! writer->mDeviceOpen || writer->mCloseRequested)
        return nullptr;
    return writer;
}
