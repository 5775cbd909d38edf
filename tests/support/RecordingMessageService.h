#pragma once

#include "controls/MessageService.h"
#include <deque>
#include <vector>

/** A message service for tests: it records every message and question, answers questions from
    a queue of answers (then with the default answer) and never runs a modal loop. It is
    installed for as long as it exists, then the service it replaced is back. */
class RecordingMessageService : public MessageService
{
public:
    struct Call
    {
        juce::String mTitle, mText;
        juce::StringArray mButtons; // empty for a message
        juce::MessageBoxIconType mIcon;
        juce::Array<ReportEntry> mEntries; // a report's list; empty otherwise
        const juce::Component* mModalWhenAsked = nullptr; // the modal component a question came over
    };

    RecordingMessageService();
    ~RecordingMessageService() override;

    void showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon) override;
    int askQuestion (const juce::String& title,
                     const juce::String& text,
                     const juce::StringArray& buttons,
                     juce::MessageBoxIconType icon) override;

    /** Recorded with the set's button names; the answer is a button index as for questions,
        returned as that button's code. */
    int showAlertWindow (const juce::String& title,
                         const juce::String& text,
                         CorvaneAlertWindow::ButtonSet buttons,
                         juce::Component* centreOn) override;
    /** Recorded as an alert with the Ok button, and its entries. */
    void showReport (const juce::String& title,
                     const juce::String& text,
                     const juce::Array<ReportEntry>& entries,
                     juce::Component* centreOn) override;

    /** The next question gets this button index. */
    void queueAnswer (int buttonIndex) { mAnswers.push_back (buttonIndex); }
    /** Questions with no queued answer get this one (0 at first). */
    void setDefaultAnswer (int buttonIndex) { mDefaultAnswer = buttonIndex; }

    const std::vector<Call>& getCalls() const { return mCalls; }
    void clear() { mCalls.clear(); }

private:
    int takeAnswer();

    MessageService* mPrevious;
    std::vector<Call> mCalls;
    std::deque<int> mAnswers;
    int mDefaultAnswer = 0;
};
