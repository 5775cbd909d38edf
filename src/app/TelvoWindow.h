#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class MainComponent;

/** The main window: titled "Telvo" until the main component names the connected device; its
    content and its menu bar are the main component. */
class TelvoWindow : public juce::DocumentWindow
{
public:
    /** quitProgram runs for the close button and File > Quit. */
    explicit TelvoWindow (std::function<void()> quitProgram);
    ~TelvoWindow() override;

    void closeButtonPressed() override;
    void activeWindowStatusChanged() override;
    /** Takes the content's new size; a window that grows stays on the screen that holds it. */
    void childBoundsChanged (juce::Component* child) override;

    MainComponent* getMainComponent() const { return mMainComponent.get(); }

private:
    void keepOnItsScreen();

    std::function<void()> mQuitProgram;
    std::unique_ptr<MainComponent> mMainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TelvoWindow)
};
