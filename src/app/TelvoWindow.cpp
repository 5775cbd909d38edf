#include "TelvoWindow.h"
#include "MainComponent.h"
#include "WindowPlacement.h"

namespace
{
const juce::Colour WindowColour { 0xffd3d3d3 };
}

TelvoWindow::TelvoWindow (std::function<void()> quitProgram)
    : DocumentWindow ("Telvo", WindowColour, DocumentWindow::allButtons, true),
      mQuitProgram (std::move (quitProgram)),
      mMainComponent (std::make_unique<MainComponent> (mQuitProgram))
{
    // The menu bar first, so that the window fits the content below it.
    setMenuBar (&mMainComponent->getMenus());
    setContentNonOwned (mMainComponent.get(), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    setUsingNativeTitleBar (true);
}

TelvoWindow::~TelvoWindow()
{
    setMenuBar (nullptr);
    clearContentComponent();
}

void TelvoWindow::closeButtonPressed()
{
    if (mQuitProgram)
        mQuitProgram();
}

void TelvoWindow::activeWindowStatusChanged()
{
    DocumentWindow::activeWindowStatusChanged();

    // The Page keys reach the main component only when it or its page has the focus, which a
    // window that was just put up or brought back does not give by itself.
    if (isActiveWindow() && mMainComponent != nullptr && ! mMainComponent->hasKeyboardFocus (true))
        mMainComponent->restoreKeyboardFocus();
}

void TelvoWindow::childBoundsChanged (juce::Component* child)
{
    const auto before = getBounds();
    DocumentWindow::childBoundsChanged (child);

    if (getWidth() > before.getWidth() || getHeight() > before.getHeight())
        keepOnItsScreen();
}

void TelvoWindow::keepOnItsScreen()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        return;

    // The frame a window manager puts round the window counts too: its title bar must stay
    // in reach.
    juce::BorderSize<int> frame;
    if (auto* peer = getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;

    const auto outer = frame.addedTo (getScreenBounds());
    const auto placed = keepInsideArea (outer, display->userArea);
    if (placed != outer)
        setTopLeftPosition (getPosition() + (placed.getPosition() - outer.getPosition()));
}
