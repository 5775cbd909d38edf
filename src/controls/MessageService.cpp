/*
 * Routes the program's messages, questions and reports to alert windows. Callers reach the service
 * through get(), which prefers an installed replacement over the built-in modal one. Messages that
 * need no answer go through AlertQueue::showMessage, while questions run at once and return the
 * user's choice. Text and entries are captured by value, and pages by SafePointer, since a box may
 * open after the caller has returned.
 */
#include "MessageService.h"
#include "AlertQueue.h"

namespace
{
/** The user's answer: the index of the clicked button, or -1 for a dismissed box. */
int runAlertWindow (const juce::String& title,
                    const juce::String& text,
                    const juce::StringArray& buttons,
                    juce::MessageBoxIconType icon)
{
    juce::AlertWindow window (title, text, icon);

    // Return values start at 1, since a box closed with the escape key returns 0.
    for (int i = 0; i < buttons.size(); ++i)
        window.addButton (buttons[i], i + 1);

    // Subtracting 1 undoes the offset: the first button returns 1 and becomes index 0, and escape
    // returns 0 and becomes -1.
    return AlertQueue::runModal (window) - 1;
}

/** Messages with the same title and text are one message: it is not repeated while it is open
    or waiting for its turn. */
juce::String identityOf (const juce::String& title, const juce::String& text)
{
    return title + "\n" + text;
}

// The service used when none is installed; it has no state of its own.
class ModalMessageService : public MessageService
{
public:
    void showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon) override
    {
        AlertQueue::showMessage ([title, text, icon]
                                 { runAlertWindow (title, text, { "OK" }, icon); },
                                 identityOf (title, text));
    }

    int askQuestion (const juce::String& title,
                     const juce::String& text,
                     const juce::StringArray& buttons,
                     juce::MessageBoxIconType icon) override
    {
        return runAlertWindow (title, text, buttons, icon);
    }
};

std::atomic<MessageService*> gInstalledService { nullptr };
} // namespace

// Clearing the master reference turns outstanding weak references null, so a report posted earlier
// finds no service and is dropped.
MessageService::~MessageService()
{
    masterReference.clear();
}

// Defers the report to the message loop, so the caller never waits for the box. The report is not
// centred on a page.
void MessageService::postReport (const juce::String& title, const juce::String& text, const juce::Array<ReportEntry>& entries)
{
    juce::WeakReference<MessageService> service (this);
    juce::MessageManager::callAsync ([service, title, text, entries]() mutable
                                     {
        if (auto* alive = service.get())
            alive->showReport (title, text, entries, nullptr); });
}

int MessageService::showAlertWindow (const juce::String& title,
                                     const juce::String& text,
                                     CorvaneAlertWindow::ButtonSet buttons,
                                     juce::Component* centreOn)
{
    if (buttons != CorvaneAlertWindow::ButtonSet::Ok)
        return CorvaneAlertWindow::show (title, text, buttons, centreOn);

    // One button has nothing to answer: the message may wait for its turn.
    juce::Component::SafePointer<juce::Component> page (centreOn);
    AlertQueue::showMessage ([title, text, page]
                             { CorvaneAlertWindow::show (title, text, CorvaneAlertWindow::ButtonSet::Ok, page.getComponent()); },
                             identityOf (title, text));
    // The result is the one for a plain OK box, worked out without the user's answer because the
    // message may still be queued.
    return CorvaneAlertWindow::getResultOf (CorvaneAlertWindow::ButtonSet::Ok, 0);
}

void MessageService::showReport (const juce::String& title,
                                 const juce::String& text,
                                 const juce::Array<ReportEntry>& entries,
                                 juce::Component* centreOn)
{
    // A page deleted while the report waits becomes a null pointer here instead of a dangling one.
    juce::Component::SafePointer<juce::Component> page (centreOn);
    AlertQueue::showMessage ([title, text, entries, page]
                             { CorvaneAlertWindow::show (title, text, CorvaneAlertWindow::ButtonSet::Ok, page.getComponent(), entries); });
}

// An installed service is looked up on each call, so a change takes effect at the next get(). The
// modal service is created the first time it is needed.
MessageService& MessageService::get()
{
    if (auto* installed = gInstalledService.load())
        return *installed;

    static ModalMessageService modalService;
    return modalService;
}

// Returns the service installed before, so that a test can put it back; passing null returns get()
// to the modal service. The pointer is not owned, so the service must outlive its installation.
MessageService* MessageService::installForTests (MessageService* service)
{
    return gInstalledService.exchange (service);
}
