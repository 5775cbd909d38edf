#pragma once

#include "device/DeviceRecords.h"
#include <vector>

/** Runs a fresh enumeration pass, and the message loop until its end has been told; the table
    it published (empty when it never ended). */
std::vector<DeviceEntry> runFreshPassToItsEnd();

/** Runs the message loop until every fresh pass has told its end; false when one never did. */
bool finishFreshPasses();
