#pragma once

#include "controls/LinkIdentity.h"
#include "controls/PageContext.h"
#include <juce_core/juce_core.h>

/** Holds an HR-310 or KS-640 in its manager mode while a librarian page of it stands: entered
    when the page opens unless the device already reports it, entered again on every new link
    the page outlives (a reconnection), and left by the device it was entered on. The writer of
    that link makes LeaveManagerMode its last report however the link ends; when the page goes
    while its link stands, the page queues it there, never on another device's link, and not
    once quitting has begun (the writer leaves on its own as it closes). */
class ManagerModeScope
{
public:
    explicit ManagerModeScope (const PageContext& context);
    ~ManagerModeScope();

    /** A link other than the one the mode was entered on stands: enters the mode there. */
    void followLink();

private:
    PageContext mContext;
    LinkIdentity mLink; // the link the device was put into manager mode on

    JUCE_DECLARE_NON_COPYABLE (ManagerModeScope)
};
