#pragma once

#include "controls/PageContext.h"

/** A page's context over a test's own writer, with no reader: a page built on it sends into
    that writer and nowhere else. */
inline PageContext writerOnlyContext (CentralModel& model, DeviceWriter& writer, MessageService& messages)
{
    return { model, [&writer]() -> DeviceWriter*
             { return &writer; },
             []() -> DeviceReader*
             { return nullptr; },
             messages };
}
