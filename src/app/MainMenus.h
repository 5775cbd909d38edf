#pragma once

#include "device/DeviceRecords.h"
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

class CentralModel;

/** The main window's menu bar: File, Device, View, Folders, Help and, in advanced mode,
    Update. The main component owns it and is told, through the callbacks, what only it can
    do. */
class MainMenus : public juce::MenuBarModel
{
public:
    struct Callbacks
    {
        std::function<void()> mQuitProgram; // File > Quit
        std::function<void()> mRequestSerialForm; // Update > Update Serial
        std::function<void()> mMenuItemHandled; // after every choice
        std::function<void()> mCheckForUpdates; // Help > Check for updates
        /** The open Device menu lists an older table than the one just found: show the menu
            at this index again. */
        std::function<void (int menuIndex)> mShowMenuAgain;
    };

    explicit MainMenus (Callbacks callbacks);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;
    void menuBarActivated (bool isActive) override;

    /** One of the bar's menus is open. */
    bool isMenuOpen() const { return mMenuOpen; }

    /** The user manual: "Docs" beside the executable. The Help menu offers it when it exists. */
    static juce::File getUserManualFile();

    /** What the web-site item says when Telvo.cfg names no web site. */
    static juce::String noWebSiteText (const CentralModel& model);

private:
    juce::PopupMenu makeFileMenu() const;
    /** Lists the table as it stands and has a pass of its own find the present devices; when
        they differ from the listed ones while the menu is open, it is shown again. */
    juce::PopupMenu makeDeviceMenu();
    void deviceMenuPassEnded (const std::vector<DeviceEntry>& devices);
    juce::PopupMenu makeViewMenu() const;
    juce::PopupMenu makeFoldersMenu() const;
    juce::PopupMenu makeHelpMenu() const;
    juce::PopupMenu makeUpdateMenu() const;

    void handleItem (const juce::String& menuName, int itemId);
    void selectDeviceFromMenu (int itemIndex);
    void handleViewItem (int itemId);
    void handleFoldersItem (int itemId);
    void handleHelpItem (int itemId);
    void handleUpdateItem (int itemId);
    void showAboutBox();
    void openWebSite();

    Callbacks mCallbacks;

    // The device each Device menu item was built for, by item index.
    std::vector<DeviceEntry> mDeviceMenuDevices;
    bool mMenuOpen = false;
    bool mDeviceMenuOpen = false;
    bool mShowingFoundDevices = false; // the menu is shown again for a pass that just ended

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainMenus)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenus)
};
