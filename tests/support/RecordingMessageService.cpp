/*
 * Replaces message windows with records, so that code which asks the user gets its answer at once.
 * Every call adds a Call to one list, in the order the calls came. Questions and alert windows
 * then draw from the same answer queue, so answers must be queued in the order both kinds are
 * asked.
 */
#include "RecordingMessageService.h"

// Installing hands back the service in place until now, which the destructor needs; nested
// recorders must therefore go in reverse order.
RecordingMessageService::RecordingMessageService()
    : mPrevious (MessageService::installForTests (this))
{
}

RecordingMessageService::~RecordingMessageService()
{
    MessageService::installForTests (mPrevious);
}

void RecordingMessageService::showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon)
{
    mCalls.push_back ({ title, text, {}, icon, {} });
}

int RecordingMessageService::askQuestion (const juce::String& title,
                                          const juce::String& text,
                                          const juce::StringArray& buttons,
                                          juce::MessageBoxIconType icon)
{
    // The modal component is noted now, as it may have changed by the time a test looks.
    mCalls.push_back ({ title, text, buttons, icon, {}, juce::Component::getCurrentlyModalComponent() });
    return takeAnswer();
}

int RecordingMessageService::showAlertWindow (const juce::String& title,
                                              const juce::String& text,
                                              CorvaneAlertWindow::ButtonSet buttons,
                                              juce::Component*)
{
    mCalls.push_back ({ title, text, CorvaneAlertWindow::getButtonNames (buttons), juce::MessageBoxIconType::NoIcon, {} });
    // The queue holds button indexes; the caller expects the button's code.
    return CorvaneAlertWindow::getResultOf (buttons, takeAnswer());
}

void RecordingMessageService::showReport (const juce::String& title,
                                          const juce::String& text,
                                          const juce::Array<ReportEntry>& entries,
                                          juce::Component*)
{
    mCalls.push_back ({ title, text, CorvaneAlertWindow::getButtonNames (CorvaneAlertWindow::ButtonSet::Ok), juce::MessageBoxIconType::NoIcon, entries });
}

int RecordingMessageService::takeAnswer()
{
    // The default answer is not used up: it serves every question that finds the queue empty.
    if (mAnswers.empty())
        return mDefaultAnswer;

    const int answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}
