#pragma once

#include <functional>

class CentralModel;
class MessageService;
class DeviceWriter;
class DeviceReader;

/** What a page gets when it is built: the central model, the writer and the reader, and the
    message service. The writer and reader are fetched again at each use, since the device link
    can be restarted under a page that stands; either is null while no link runs. */
class PageContext
{
public:
    using WriterAccess = std::function<DeviceWriter*()>;
    using ReaderAccess = std::function<DeviceReader*()>;

    PageContext (CentralModel& model, WriterAccess writer, ReaderAccess reader, MessageService& messages);

    /** The program's own: its running writer and reader and the message service in use. */
    static PageContext forProgram (CentralModel& model);

    CentralModel& getModel() const { return *mModel; }
    DeviceWriter* getWriter() const { return mWriter(); }
    DeviceReader* getReader() const { return mReader(); }
    MessageService& getMessages() const { return *mMessages; }

private:
    CentralModel* mModel;
    WriterAccess mWriter;
    ReaderAccess mReader;
    MessageService* mMessages;
};
