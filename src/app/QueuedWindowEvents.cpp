// The toolkit's X declarations, for this file only.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "QueuedWindowEvents.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Counts the events the toolkit has not handled (mode: how far to look, see XEventsQueued) and
    has them handled when there are any; 0 without a window on the display. */
int releaseEvents (juce::Component& shownComponent, int mode)
{
    auto* peer = shownComponent.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return 0;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const int waiting = x.xEventsQueued (display, mode);
    if (waiting == 0)
        return 0;

    // A client message of a type the toolkit does not know, which it reads and leaves.
    static const auto wakeType = x.xInternAtom (display, "TELVO_WAKE", False);
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) peer->getNativeHandle();
    wake.xclient.message_type = wakeType;
    wake.xclient.format = 32;
    x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x.xFlush (display);
    return waiting;
}
} // namespace

void releaseQueuedWindowEvents (juce::Component& shownComponent)
{
    releaseEvents (shownComponent, QueuedAlready);
}

bool windowEventsAreWaiting (juce::Component& shownComponent)
{
    return releaseEvents (shownComponent, QueuedAfterReading) > 0;
}
