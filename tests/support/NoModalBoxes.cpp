#include "controls/MessageService.h"
#include <gtest/gtest.h>

namespace
{
/** Installed for the whole run of a unit or real-time test binary: a message that no recording
    service catches fails the test instead of opening a modal window, which needs a display and
    would wait for a click nobody makes. */
class NoModalBoxes : public MessageService,
                     public ::testing::Environment
{
public:
    void SetUp() override { MessageService::installForTests (this); }
    void TearDown() override { MessageService::installForTests (nullptr); }

    void showMessage (const juce::String& title, const juce::String& text, juce::MessageBoxIconType) override
    {
        fail (title, text);
    }

    int askQuestion (const juce::String& title, const juce::String& text, const juce::StringArray&, juce::MessageBoxIconType) override
    {
        fail (title, text);
        return -1;
    }

    int showAlertWindow (const juce::String& title, const juce::String& text, CorvaneAlertWindow::ButtonSet buttons, juce::Component*) override
    {
        fail (title, text);
        return CorvaneAlertWindow::getResultOf (buttons, -1);
    }

    void showReport (const juce::String& title, const juce::String& text, const juce::Array<ReportEntry>&, juce::Component*) override
    {
        fail (title, text);
    }

private:
    static void fail (const juce::String& title, const juce::String& text)
    {
        ADD_FAILURE() << "A modal box would open without a recording message service: \"" << title << "\": \"" << text << "\"";
    }
};

// gtest owns and deletes the environment.
[[maybe_unused]] auto* const gNoModalBoxes = ::testing::AddGlobalTestEnvironment (new NoModalBoxes());
} // namespace
