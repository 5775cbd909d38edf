#pragma once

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
    };

    explicit MainMenus (Callbacks callbacks);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    /** The user manual: "Docs" beside the executable. The Help menu offers it when it exists. */
    static juce::File getUserManualFile();

    /** What the web-site item says when Telvo.cfg names no web site. */
    static juce::String noWebSiteText (const CentralModel& model);

private:
    juce::PopupMenu makeFileMenu() const;
    juce::PopupMenu makeDeviceMenu();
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

    // The serial each Device menu item was built for, by item index.
    std::vector<juce::String> mDeviceMenuSerials;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenus)
};
