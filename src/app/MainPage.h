#pragma once

/** The pages of the main component, by their index in its page table. */
enum class MainPage : int
{
    None = 0, // background picture and status label
    FirmwareUpdate = 1,
    PelloEditor = 2,
    PelloImpulses = 3,
    PelloPresets = 4,
    Setup = 5, // every model
    HR310Update = 6, // never chosen
    HR310Impulses = 7,
    HR310Presets = 8,
    HR310Editor = 9,
    KS640Update = 10, // never chosen
    KS640Impulses = 11,
    KS640Presets = 12,
    KS640Editor = 13
};

constexpr int MainPageCount = 14;

/** The HR-310 and KS-640 librarian pages ask the device for its information first. */
inline bool needsDeviceInfoFirst (MainPage page)
{
    return page == MainPage::HR310Impulses || page == MainPage::HR310Presets
           || page == MainPage::KS640Impulses || page == MainPage::KS640Presets;
}

/** The page the main component shows (or would show, once that page exists). */
extern MainPage gCurrentPage;
