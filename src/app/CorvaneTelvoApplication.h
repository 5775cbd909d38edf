#pragma once

#include "QuitSignals.h"
#include "controls/TelvoDefaultLookAndFeel.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class TelvoWindow;

/** The application object: reads the command line, opens the main window, and on every quit
    request runs the shut-down before the toolkit leaves its message loop. */
class CorvaneTelvoApplication : public juce::JUCEApplication
{
public:
    CorvaneTelvoApplication();
    ~CorvaneTelvoApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    /** Every quit request ends here: the close button, File > Quit and the system's (from the
        desktop, or a termination signal). */
    void systemRequestedQuit() override;

private:
    // Declared first so that it outlives the window: every font is resolved through it.
    TelvoDefaultLookAndFeel mLookAndFeel;
    std::unique_ptr<TelvoWindow> mWindow;
    std::unique_ptr<QuitSignals> mQuitSignals;

    JUCE_DECLARE_NON_COPYABLE (CorvaneTelvoApplication)
};
