/*
 * Default answers for pages without their own: the reader's flag, within five seconds.
 */
#include "LibrarianSteps.h"
#include "device/DeviceReader.h"

bool LibrarianSteps::isStepAnswered (DeviceReader& reader)
{
    return reader.mOperationDone;
}

int LibrarianSteps::getAnswerLimitMs (const TransferOperation&) const
{
    return DefaultAnswerLimitMs;
}
