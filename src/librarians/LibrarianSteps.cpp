#include "LibrarianSteps.h"
#include "device/USBThreadR.h"

bool LibrarianSteps::isStepAnswered (USBThreadR& reader)
{
    return reader.mOperationDone;
}
