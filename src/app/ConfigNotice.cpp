#include "ConfigNotice.h"
#include "controls/MessageService.h"
#include "device/CentralModel.h"

void showConfigNotice (CentralModel& model)
{
    if (const auto notice = model.takeConfigNotice(); notice.isNotEmpty())
        MessageService::get().showMessage ("Telvo.cfg", notice);
}

void saveConfigBeforeQuit()
{
    if (auto* model = CentralModel::getInstance())
    {
        model->saveConfig();
        showConfigNotice (*model);
    }
}
