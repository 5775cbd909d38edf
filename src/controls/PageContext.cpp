/*
 * Bundles the services a page works with, held as plain pointers, so the model, messages and
 * requests must outlive it. forProgram passes lookups instead of a writer and reader, so a page
 * reaches the instance running at each call.
 */
#include "PageContext.h"
#include "MessageService.h"
#include "device/DeviceReaderThread.h"
#include "device/DeviceWriterThread.h"

PageContext::PageContext (CentralModel& model, WriterAccess writer, ReaderAccess reader, MessageService& messages, PageRequests& requests)
    : mModel (&model),
      mWriter (std::move (writer)),
      mReader (std::move (reader)),
      mMessages (&messages),
      mRequests (&requests)
{
}

PageContext PageContext::forProgram (CentralModel& model)
{
    return { model,
             []() -> DeviceWriter*
             { return DeviceWriterThread::getInstance (false); },
             []() -> DeviceReader*
             { return DeviceReaderThread::getInstance (false); },
             MessageService::get() };
}
