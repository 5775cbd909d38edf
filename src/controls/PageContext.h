#pragma once

#include "PageLink.h"
#include "PageRequests.h"
#include <functional>

class CentralModel;
class MessageService;
class DeviceWriter;
class DeviceReader;

/** What a page gets when it is built, its one door to the rest of the program: the central
    model, the writer and the reader, the message service and the page requests. The writer and reader are fetched again at each use, since the device link
    can be restarted under a page that stands; either is null while no link runs. */
class PageContext
{
public:
    using WriterAccess = std::function<DeviceWriter*()>;
    using ReaderAccess = std::function<DeviceReader*()>;

    PageContext (CentralModel& model,
                 WriterAccess writer,
                 ReaderAccess reader,
                 MessageService& messages,
                 PageRequests& requests = PageRequests::get());

    /** The program's own: its running writer and reader, the message service in use and the
        program's page requests. */
    static PageContext forProgram (CentralModel& model);

    CentralModel& getModel() const { return *mModel; }
    DeviceWriter* getWriter() const { return mWriter(); }
    DeviceReader* getReader() const { return mReader(); }
    MessageService& getMessages() const { return *mMessages; }
    /** Binds a page to the device selected now: its sends go through the binding. */
    PageLink bindLink() const { return { *mModel, mWriter }; }
    /** How a page asks for another page, or leaves its own. */
    PageRequests& getPageRequests() const { return *mRequests; }

private:
    CentralModel* mModel;
    WriterAccess mWriter;
    ReaderAccess mReader;
    MessageService* mMessages;
    PageRequests* mRequests;
};
