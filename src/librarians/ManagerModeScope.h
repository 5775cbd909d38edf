#pragma once

#include "controls/PageContext.h"
#include <juce_core/juce_core.h>

/** Holds an HR-310 or KS-640 in its manager mode while a librarian page of it stands: entered
    when the page opens unless the device already reports it, and always left again, except once
    quitting has begun (no writer may start during shut-down). */
class ManagerModeScope
{
public:
    explicit ManagerModeScope (const PageContext& context);
    ~ManagerModeScope();

private:
    PageContext mContext;

    JUCE_DECLARE_NON_COPYABLE (ManagerModeScope)
};
