#pragma once

#include <functional>

class MainTraitement;
class MessageService;
class USBThread;
class USBThreadR;

/** What a page gets when it is built: the central model, the writer and the reader, and the
    message service. The writer and reader are fetched again at each use, since the device link
    can be restarted under a page that stands; either is null while no link runs. */
class PageContext
{
public:
    using WriterAccess = std::function<USBThread*()>;
    using ReaderAccess = std::function<USBThreadR*()>;

    PageContext (MainTraitement& model, WriterAccess writer, ReaderAccess reader, MessageService& messages);

    /** The program's own: its running writer and reader and the message service in use. */
    static PageContext forProgram (MainTraitement& model);

    MainTraitement& getModel() const { return *mModel; }
    USBThread* getWriter() const { return mWriter(); }
    USBThreadR* getReader() const { return mReader(); }
    MessageService& getMessages() const { return *mMessages; }

private:
    MainTraitement* mModel;
    WriterAccess mWriter;
    ReaderAccess mReader;
    MessageService* mMessages;
};
