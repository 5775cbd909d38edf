// The idle-CPU benchmark's reference: an empty window of the toolkit, built from the same
// packages and settings as the program, doing nothing until it is told to quit.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;

class EmptyWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    void initialise (const juce::String&) override
    {
        mWindow = std::make_unique<juce::DocumentWindow> ("Empty window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true);
        mWindow->setUsingNativeTitleBar (true);
        mWindow->centreWithSize (WindowWidth, WindowHeight);
        mWindow->setVisible (true);
    }

    void shutdown() override { mWindow.reset(); }

private:
    std::unique_ptr<juce::DocumentWindow> mWindow;
};
} // namespace

START_JUCE_APPLICATION (EmptyWindowApplication)
