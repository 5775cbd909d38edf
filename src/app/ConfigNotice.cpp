/*
 * Passes notices about Telvo.cfg to the user, through the message service or as a line on a
 * stream, skipping empty ones.
 */
#include "ConfigNotice.h"
#include "controls/MessageService.h"
#include "device/CentralModel.h"
#include <ostream>

void showConfigNotice (CentralModel& model)
{
    if (const auto notice = model.takeConfigNotice(); notice.isNotEmpty())
        MessageService::get().showMessage ("Telvo.cfg", notice);
}

void printConfigNotice (const juce::String& notice, std::ostream& out)
{
    if (notice.isNotEmpty())
        out << "Telvo.cfg: " << notice << std::endl;
}
