#pragma once

#include "device/protocol/DeviceProtocol.h"
#include <initializer_list>

/** A 65-byte report: report id 0, then the given bytes from byte 1, zeros after them. */
HidReport reportBytes (std::initializer_list<int> fromByteOne);
