#include "ConfigNotice.h"
#include "controls/MessageService.h"
#include "device/MainTraitement.h"

void showConfigNotice (MainTraitement& model)
{
    if (const auto notice = model.takeConfigNotice(); notice.isNotEmpty())
        MessageService::get().showMessage ("Telvo.cfg", notice);
}

void saveConfigBeforeQuit()
{
    if (auto* model = MainTraitement::getInstance())
    {
        model->saveConfig();
        showConfigNotice (*model);
    }
}
