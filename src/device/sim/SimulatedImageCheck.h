#pragma once

#include "SimulatedTransferReceiver.h"

/** The checks a device runs on a received impulse image before it keeps it: a Pello/Orlo
    cabinet image must have its form's exact size and sums, a user impulse its size; an
    HR-310/KS-640 image (a kind-3 transfer of the 96 kHz image's size) its marker and sums.
    Other transfers carry no sums the device knows of. */
namespace SimulatedImageCheck
{
bool isIntact (const ReceivedTransfer& transfer);
} // namespace SimulatedImageCheck
