#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class PlainWindow : public juce::DocumentWindow
    {
    public:
        PlainWindow()
            : DocumentWindow ("Telvo", juce::Colours::black, DocumentWindow::allButtons)
        {
            setUsingNativeTitleBar (true);
            centreWithSize (800, 600);
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
    };

    class TelvoApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "Telvo"; }
        const juce::String getApplicationVersion() override { return "1.0.0"; }
        void initialise (const juce::String&) override { mWindow = std::make_unique<PlainWindow>(); }
        void shutdown() override { mWindow = nullptr; }

    private:
        std::unique_ptr<PlainWindow> mWindow;
    };
} // namespace

START_JUCE_APPLICATION (TelvoApplication)
