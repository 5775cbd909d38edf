#pragma once

#include "MainPage.h"

/** Which page the user asked for: set by the View menu and by the pages' own buttons, read by
    the main component on every tick. All on the message thread. Tested in the order memory,
    presets, setup; a request stays set until a menu or a page button changes it. */
extern bool gShowMemoryManager;
extern bool gShowPresetsManager;
extern bool gShowSetupManager;

/** The page the main component shows (or would show, once that page exists). */
extern MainPage gCurrentPage;

MainPage* getCurrentPage();

/** Clears the three requests: the View menu's "Edit window". */
void clearPageRequests();
