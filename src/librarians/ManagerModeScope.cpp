#include "ManagerModeScope.h"
#include "device/CentralModel.h"
#include "device/DeviceWriter.h"
#include "device/QuitFlag.h"

ManagerModeScope::ManagerModeScope (const PageContext& context)
    : mContext (context)
{
    if (mContext.getModel().mManagerModeActive != 1)
        if (auto* writer = mContext.getWriter())
            writer->queueCommand ({ (int) DeviceCommand::EnterManagerMode });
}

ManagerModeScope::~ManagerModeScope()
{
    // Leaving ends the connection and the supervisor sets it up again.
    if (! gQuitRequested)
        if (auto* writer = mContext.getWriter())
            writer->queueCommand ({ (int) DeviceCommand::LeaveManagerMode });
}
