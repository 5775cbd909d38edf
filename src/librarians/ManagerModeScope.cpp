#include "ManagerModeScope.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/QuitFlag.h"

ManagerModeScope::ManagerModeScope (const PageContext& context)
    : mContext (context)
{
    auto* writer = mContext.getWriter();
    if (writer == nullptr)
        return;

    if (mContext.getModel().mManagerModeActive != 1)
        writer->queueCommand ({ (int) DeviceCommand::EnterManagerMode });
    writer->holdManagerMode();
    mLink = LinkIdentity::current (mContext);
}

ManagerModeScope::~ManagerModeScope()
{
    // Only the device of the link the mode was entered on is told to leave; leaving ends the
    // connection and the supervisor sets it up again.
    const auto link = LinkIdentity::current (mContext);
    if (! gQuitRequested && link.isSameLink (mLink))
        link.mWriter->queueCommand ({ (int) DeviceCommand::LeaveManagerMode });
}

void ManagerModeScope::followLink()
{
    // Another device's link is not the page's: it goes when the main component sees that.
    const auto link = LinkIdentity::current (mContext);
    if (! link.isOpen() || link.isSameLink (mLink) || (mLink.mSerial.isNotEmpty() && link.mSerial != mLink.mSerial))
        return;

    // The device left the mode when its last link ended (or it went away): enter it again.
    link.mWriter->queueCommand ({ (int) DeviceCommand::EnterManagerMode });
    link.mWriter->holdManagerMode();
    mLink = link;
}
