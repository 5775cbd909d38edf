#pragma once

// Everything the program knows about the device models without asking the device.
#include "EmbeddedImage.h"
#include "ModelCatalogue.h"
#include "ParameterTables.h"
#include "ValueTables.h"
