/*
 * Keeps the page requests and the current page in plain globals; clearing the requests leaves the
 * page unchanged.
 */
#include "PageRequests.h"

bool gShowMemoryManager = false;
bool gShowPresetsManager = false;
bool gShowSetupManager = false;
MainPage gCurrentPage = MainPage::None;

MainPage* getCurrentPage()
{
    return &gCurrentPage;
}

void clearPageRequests()
{
    gShowMemoryManager = false;
    gShowPresetsManager = false;
    gShowSetupManager = false;
}
