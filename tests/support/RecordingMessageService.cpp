#include "RecordingMessageService.h"

RecordingMessageService::RecordingMessageService()
{
    MessageService::installForTests (this);
}

RecordingMessageService::~RecordingMessageService()
{
    MessageService::installForTests (nullptr);
}

void RecordingMessageService::showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon)
{
    mCalls.push_back ({ title, text, {}, icon });
}

int RecordingMessageService::askQuestion (const juce::String& title,
                                          const juce::String& text,
                                          const juce::StringArray& buttons,
                                          juce::MessageBoxIconType icon)
{
    mCalls.push_back ({ title, text, buttons, icon });
    return takeAnswer();
}

int RecordingMessageService::showAlertWindow (const juce::String& title,
                                              const juce::String& text,
                                              CorvaneAlertWindow::ButtonSet buttons,
                                              juce::Component*)
{
    mCalls.push_back ({ title, text, CorvaneAlertWindow::getButtonNames (buttons), juce::MessageBoxIconType::NoIcon });
    return CorvaneAlertWindow::getResultOf (buttons, takeAnswer());
}

int RecordingMessageService::takeAnswer()
{
    if (mAnswers.empty())
        return mDefaultAnswer;

    const int answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}
