#pragma once

#include "CorvaneAlertWindow.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** Where the program's messages and questions go. The default service opens modal alert
    windows, one at a time (AlertQueue): a question waits for an open alert to be closed, then
    opens and returns the user's answer; a message asked for while an alert is open waits for
    its turn and the call returns at once. Tests install their own service, which answers at
    once without a modal loop. Message thread only. */
class MessageService
{
public:
    virtual ~MessageService();

    /** Shows a message with one OK button and returns once it is dismissed, or at once when it
        has to wait for its turn. The same message open or waiting already is not repeated. */
    virtual void showMessage (const juce::String& title,
                              const juce::String& text,
                              juce::MessageBoxIconType icon = juce::MessageBoxIconType::WarningIcon) = 0;

    /** Asks a question with one button per entry of buttons, in order, and returns the index of
        the button clicked, or -1 when the box was dismissed without one. */
    virtual int askQuestion (const juce::String& title,
                             const juce::String& text,
                             const juce::StringArray& buttons,
                             juce::MessageBoxIconType icon = juce::MessageBoxIconType::QuestionIcon) = 0;

    /** The librarians' own window with one of its button sets, centred on the component:
        returns the clicked button's code (CorvaneAlertWindow::ButtonSet), -1 for none. With the
        Ok set it is a message as showMessage's, centred on the screen when the component has
        gone before its turn. */
    virtual int showAlertWindow (const juce::String& title,
                                 const juce::String& text,
                                 CorvaneAlertWindow::ButtonSet buttons,
                                 juce::Component* centreOn);

    /** A report in the librarians' window: the text as its heading over a list of the entries
        that the user can scroll, with the Ok button; centred on the component (on the screen
        when there is none, or it has gone before the report's turn). It may wait for its turn
        as a message does. */
    virtual void showReport (const juce::String& title,
                             const juce::String& text,
                             const juce::Array<ReportEntry>& entries,
                             juce::Component* centreOn);

    /** The report shown by this service once the message loop runs again, if the service
        still exists then: what a page that is being deleted has to tell. */
    void postReport (const juce::String& title, const juce::String& text, const juce::Array<ReportEntry>& entries);

    /** The service in use: the one installed by a test, else the modal alert windows. */
    static MessageService& get();

    /** Tests only: routes every message to service until it is called again, and returns the
        service installed before (nullptr for the modal windows). The caller keeps ownership. */
    static MessageService* installForTests (MessageService* service);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (MessageService)
};
