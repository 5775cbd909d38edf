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

    if (mAnswers.empty())
        return mDefaultAnswer;

    const int answer = mAnswers.front();
    mAnswers.pop_front();
    return answer;
}
