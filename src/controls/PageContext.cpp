#include "PageContext.h"
#include "MessageService.h"
#include "device/Win32USBThread.h"
#include "device/Win32USBThreadR.h"

PageContext::PageContext (MainTraitement& model, WriterAccess writer, ReaderAccess reader, MessageService& messages)
    : mModel (&model),
      mWriter (std::move (writer)),
      mReader (std::move (reader)),
      mMessages (&messages)
{
}

PageContext PageContext::forProgram (MainTraitement& model)
{
    return { model,
             []() -> USBThread*
             { return Win32USBThread::getInstance (false); },
             []() -> USBThreadR*
             { return Win32USBThreadR::getInstance (false); },
             MessageService::get() };
}
