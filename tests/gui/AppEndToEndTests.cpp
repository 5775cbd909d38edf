#include "app/QuitSignals.h"
#include "device/sim/SimulatedDevice.h"
#include "support/CentralModelFixture.h"
#include "support/LaunchedProgram.h"
#include "support/LocalHttpServer.h"
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <juce_graphics/juce_graphics.h>
#include <sys/stat.h>

// The real program on a simulated HR-310, driven as a user would: it must name the device in
// its title, and quit cleanly from its File menu, leaving its configuration behind.

namespace
{
// Deadlines for a hung program, far beyond what a loaded machine needs: nothing is timed.
constexpr int WindowWaitMs = 60000;
constexpr int ExitWaitMs = 60000;
constexpr int PollMs = 100;
// A menu that has not opened (or closed) by then is opened (or its item clicked) again.
constexpr int MenuWaitMs = 5000;
constexpr int MenuAttempts = 6;
constexpr int DeviceMenuX = 70;
constexpr int ViewMenuX = 125;
// The View menu's items, under the menu bar: a separator lies under its first.
constexpr int ViewMenuItemX = 160, PresetsManagerItemY = 69, MemoryManagerItemY = 91, SetupManagerItemY = 113;
constexpr int MenuItemHeight = 22;
constexpr int MenuBarHeight = 24;
constexpr int PageSettleMs = 4000;
// Only a hang takes this long.
constexpr int PageWaitMs = 60000;

/** What a command printed on its standard output; its error output is left out, so that an X
    error printed while a window comes or goes is never taken for an answer. */
juce::String run (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return {};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (5000);
    return output.trim();
}

/** The id of the visible window whose title starts with prefix, or empty. */
juce::String findWindow (const juce::String& prefix)
{
    for (auto line : juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--name", "^" + prefix })))
        if (line.trim().containsOnly ("0123456789") && line.trim().isNotEmpty())
            return line.trim();
    return {};
}

juce::String windowName (const juce::String& id)
{
    return run ({ "xdotool", "getwindowname", id });
}

juce::Point<int> windowOrigin (const juce::String& id)
{
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines (run ({ "xdotool", "getwindowgeometry", "--shell", id })))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue() };
}

/** The sanitizer runtime this test runs with, or empty in a plain build. */
juce::String findSanitizerRuntime()
{
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/maps").loadFileAsString()))
        if (line.contains ("/libasan.so"))
            return line.fromFirstOccurrenceOf ("/", true, false).trim();
    return {};
}

/** Under the sanitizers the toolkit unloads Xlib before the leak check runs, so Xlib's own
    allocations show up as leaks from an unknown module that no suppression can name. Loading
    Xlib up front keeps it mapped; the suppressions then cover it, and a leak of ours still
    fails the run. */
class ScopedXlibPreload
{
public:
    ScopedXlibPreload()
    {
        const auto runtime = findSanitizerRuntime();
        if (runtime.isNotEmpty())
            setenv ("LD_PRELOAD", (runtime + " libX11.so.6").toRawUTF8(), 1);
    }

    ~ScopedXlibPreload() { unsetenv ("LD_PRELOAD"); }
};

void click (juce::Point<int> where)
{
    run ({ "xdotool", "mousemove", "--sync", juce::String (where.x), juce::String (where.y) });
    run ({ "xdotool", "click", "1" });
}

/** The toolkit names a pop-up menu's window "menu". */
bool isMenuOpen()
{
    return findWindow ("menu$").isNotEmpty();
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += PollMs)
    {
        if (condition())
            return true;
        juce::Thread::sleep (PollMs);
    }
    return condition();
}
} // namespace

/** The built program started on simulated devices with a base folder of its own. */
class AppEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::File (TELVO_APP_PATH).existsAsFile()) << TELVO_APP_PATH;
        ASSERT_TRUE (run ({ "xdotool", "version" }).isNotEmpty()) << "xdotool is needed";
    }

    void TearDown() override
    {
        if (mApp.isRunning())
            mApp.kill();
    }

    /** Starts the program on models; launcher goes before it (nohup), and its error output
        goes to errorOutput when one is given. */
    void start (const juce::String& models, const juce::StringArray& launcher = {}, const juce::File& errorOutput = {})
    {
        // Update alerts off, unless the test has its own settings.
        const auto config = mBase.getChildFile ("Telvo.cfg");
        if (! config.existsAsFile())
        {
            ASSERT_TRUE (mBase.createDirectory() && config.replaceWithText ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><UpdateAlert value=\"0\"/></Telvo>\n"));
        }

        ScopedXlibPreload preload;
        auto arguments = launcher;
        arguments.addArray ({ TELVO_APP_PATH, "--simulate", models, "--base-folder", mBase.getFullPathName() });
        ASSERT_TRUE (mApp.start (arguments, errorOutput));
    }

    /** Waits until a window's title starts with prefix; its id, or empty. */
    juce::String waitForWindow (const juce::String& prefix)
    {
        juce::String window;
        for (int waited = 0; waited < WindowWaitMs && window.isEmpty() && mApp.isRunning(); waited += PollMs)
        {
            juce::Thread::sleep (PollMs);
            window = findWindow (prefix);
        }
        return window;
    }

    /** Removes Telvo.cfg, so that only the save at the end of the shut-down can bring it back. */
    void removeConfig() { ASSERT_TRUE (mBase.getChildFile ("Telvo.cfg").deleteFile()); }

    /** The end of the shut-down: exit code 0 and Telvo.cfg saved again. */
    void expectCleanExit (const char* how)
    {
        EXPECT_TRUE (mApp.waitForProcessToFinish (ExitWaitMs)) << "still running after " << how;
        EXPECT_EQ (mApp.getExitCode(), 0u) << how;
        EXPECT_TRUE (mBase.getChildFile ("Telvo.cfg").existsAsFile()) << how;
    }

    /** Opens the menu under menuTitle unless a menu is open already (a click on the title of an
        open menu would close it); false when its window did not come up. */
    bool openMenu (juce::Point<int> menuTitle)
    {
        if (isMenuOpen())
            return true;

        click (menuTitle);
        return waitUntil (isMenuOpen, MenuWaitMs);
    }

    /** Chooses an item as a user would on a busy machine: the menu is opened (again) until its
        window is up, and the item clicked (again) until the menu has gone; a menu ignores a
        click that comes right after it opened. False when the menu never took the choice. */
    bool chooseFromMenu (juce::Point<int> menuTitle, juce::Point<int> item)
    {
        for (int attempt = 0; attempt < MenuAttempts && mApp.isRunning(); ++attempt)
        {
            if (! openMenu (menuTitle))
                continue;

            click (item);
            if (waitUntil ([]
                           { return ! isMenuOpen(); },
                           MenuWaitMs))
                return true;
        }
        return false;
    }

    /** File is the first menu of the bar, under the title; Quit is its only item. */
    void quitFromMenu (const juce::String& window)
    {
        removeConfig();
        const auto origin = windowOrigin (window);
        EXPECT_TRUE (chooseFromMenu (origin + juce::Point<int> (18, 10), origin + juce::Point<int> (30, 24 + 14)));
        expectCleanExit ("File > Quit");
    }

    /** The program's process id (nohup starts it in its own), or 0. */
    int appPid() const { return mApp.getPid(); }

    /** SIGTERM to the program, which shuts it down like File > Quit. */
    void quitBySignal()
    {
        const int pid = appPid();
        ASSERT_GT (pid, 0);
        removeConfig();
        ::kill (pid, SIGTERM);
        expectCleanExit ("SIGTERM");
    }

    /** Drags the device list's third row a few pixels along and lets it go there, inside the
        dragged block: a drop that changes nothing, its drag image fading out in a window of
        its own for a moment. Returns once that window is up; the drag is made again when it
        did not start (a busy page takes none) or the fading window was missed. False when it
        never was seen. */
    static bool dropDeviceRowOnItself (juce::Point<int> origin, int pid)
    {
        const auto row = origin + juce::Point<int> (400, MenuBarHeight + 86 + 2 * 16 + 8);
        const auto windowsOfTheProgram = [pid]
        {
            auto ids = juce::StringArray::fromLines (run ({ "xdotool", "search", "--onlyvisible", "--pid", juce::String (pid) }));
            ids.removeEmptyStrings();
            return ids;
        };
        const auto newWindowAmong = [&windowsOfTheProgram] (const juce::StringArray& known)
        {
            for (const auto& id : windowsOfTheProgram())
                if (! known.contains (id))
                    return true;
            return false;
        };

        for (int attempt = 0; attempt < MenuAttempts; ++attempt)
        {
            const auto before = windowsOfTheProgram();
            run ({ "xdotool", "mousemove", "--sync", juce::String (row.x), juce::String (row.y), "mousedown", "1", "mousemove", "--sync", juce::String (row.x + 6), juce::String (row.y), "mousemove", "--sync", juce::String (row.x + 12), juce::String (row.y) });
            const bool dragging = waitUntil ([&]
                                             { return newWindowAmong (before); },
                                             MenuWaitMs);
            auto known = windowsOfTheProgram();
            known.addArray (before);
            run ({ "xdotool", "mouseup", "1" });

            // The fading window lives for 120 ms: looked for without a pause.
            if (dragging)
                for (const auto end = juce::Time::getMillisecondCounter() + MenuWaitMs; juce::Time::getMillisecondCounter() < end;)
                    if (newWindowAmong (known))
                        return true;
        }
        return false;
    }

    /** Chooses an item of the View menu with the keyboard: downs presses of Down, then Return. */
    void chooseFromViewMenu (const juce::String& window, int downs)
    {
        const auto origin = windowOrigin (window);
        bool opened = false;
        for (int attempt = 0; attempt < MenuAttempts && ! opened; ++attempt)
            opened = openMenu (origin + juce::Point<int> (ViewMenuX, 10));
        ASSERT_TRUE (opened) << "the View menu did not open";
        for (int i = 0; i < downs; ++i)
            run ({ "xdotool", "key", "Down" });
        run ({ "xdotool", "key", "Return" });
    }

    /** Writes screenshots of the window to the build folder until one shows what shown looks
        for (a busy machine may take a while); false when none did. */
    static bool screenshotUntil (const juce::String& window, const juce::String& fileName, const std::function<bool (const juce::Image&)>& shown)
    {
        const auto screenshot = juce::File (TELVO_TEST_BINARY_DIR).getChildFile (fileName);
        return waitUntil ([&]
                          {
                              screenshot.deleteFile();
                              run ({ "import", "-window", window, screenshot.getFullPathName() });
                              const auto image = juce::ImageFileFormat::loadFrom (screenshot);
                              return image.isValid() && shown (image); },
                          PageWaitMs);
    }

    static juce::String titleOf (DeviceModel model, const juce::String& modelName)
    {
        return "Corvane " + modelName + " - " + SimulatedDevice::create (model, 0)->getInfo().mName;
    }

    /** Takes screenshots of the window into the build folder until shown finds the page in one
        (false when it never does); then, once the device's values have settled in, keeps a last
        one to be looked at. */
    bool screenshotPage (const juce::String& window, const juce::String& fileName, const std::function<bool (const juce::Image&)>& shown)
    {
        if (! screenshotUntil (window, fileName, shown))
            return false;

        juce::Thread::sleep (PageSettleMs);
        return screenshotUntil (window, fileName, [] (const juce::Image&)
                                { return true; });
    }

    TemporaryFolder mTemporary;
    juce::File mBase { mTemporary.getFolder().getChildFile ("base") };
    LaunchedProgram mApp;
};

TEST_F (AppEndToEnd, RunsOnASimulatedHR310AndQuitsFromItsMenu)
{
    start ("hr310");

    const auto window = waitForWindow ("Corvane HR-310 - ");
    ASSERT_TRUE (window.isNotEmpty()) << "no window named after the device";
    EXPECT_EQ (windowName (window), titleOf (DeviceModel::HR310, "HR-310"));

    const auto screenshot = juce::File (TELVO_TEST_BINARY_DIR).getChildFile ("app-window.png");
    screenshot.deleteFile();
    run ({ "import", "-window", window, screenshot.getFullPathName() });
    EXPECT_TRUE (screenshot.existsAsFile());

    quitFromMenu (window);
}

TEST_F (AppEndToEnd, SetupPageOfEachModelOpensFromTheViewMenu)
{
    struct ModelCase
    {
        const char* mArgument;
        DeviceModel mModel;
        const char* mName;
        int mWidth;
    };

    for (const auto& c : { ModelCase { "pello", DeviceModel::Pello, "Pello", 492 },
                           ModelCase { "orlo", DeviceModel::Orlo, "Orlo", 492 },
                           ModelCase { "hr310", DeviceModel::HR310, "HR-310", 777 },
                           ModelCase { "ks640", DeviceModel::KS640, "KS-640", 777 } })
    {
        SCOPED_TRACE (c.mName);
        start (c.mArgument);
        const auto window = waitForWindow (titleOf (c.mModel, c.mName));
        ASSERT_TRUE (window.isNotEmpty());
        juce::Thread::sleep (PageSettleMs);

        // View > Setup manager, the fourth item; then the page's size, and its light plate
        // where the main panel is dark.
        chooseFromViewMenu (window, 4);
        EXPECT_TRUE (screenshotUntil (window, "setup-page-" + juce::String (c.mArgument) + ".png", [&] (const juce::Image& image)
                                      { return image.getWidth() == c.mWidth
                                               && image.getPixelAt (c.mWidth - 40, MenuBarHeight + 300).getBrightness() > 0.6f; }))
            << "the setup page did not show";

        quitBySignal();
    }
}

TEST_F (AppEndToEnd, PageDownMovesToTheNextDeviceAndBack)
{
    start ("hr310,ks640");

    const auto window = waitForWindow ("Corvane HR-310 - ");
    ASSERT_TRUE (window.isNotEmpty());

    // A click on the panel gives the window the keyboard, as it would under a window manager.
    click (windowOrigin (window) + juce::Point<int> (200, 200));

    run ({ "xdotool", "key", "Next" });
    ASSERT_TRUE (waitForWindow ("Corvane KS-640 - ").isNotEmpty()) << windowName (window);
    EXPECT_EQ (windowName (window), titleOf (DeviceModel::KS640, "KS-640"));

    // From the last device, Page Down wraps to the first.
    run ({ "xdotool", "key", "Next" });
    ASSERT_TRUE (waitForWindow ("Corvane HR-310 - ").isNotEmpty()) << windowName (window);

    quitFromMenu (window);
}

TEST_F (AppEndToEnd, MemoryManagerOfEachFamilyOpensFromTheViewMenu)
{
    for (const auto& c : { std::make_pair ("orlo", DeviceModel::Orlo), std::make_pair ("hr310", DeviceModel::HR310) })
    {
        SCOPED_TRACE (c.first);
        start (c.first);
        const auto window = waitForWindow (titleOf (c.second, c.second == DeviceModel::Orlo ? "Orlo" : "HR-310"));
        ASSERT_TRUE (window.isNotEmpty());
        juce::Thread::sleep (PageSettleMs);

        // View > Memory manager, the third item; then the page's size, its light metal plate
        // and its white device list (the editor page is dark there).
        chooseFromViewMenu (window, 3);
        EXPECT_TRUE (screenshotUntil (window, "memory-manager-" + juce::String (c.first) + ".png", [] (const juce::Image& image)
                                      { return image.getWidth() == 777
                                               && image.getPixelAt (30, MenuBarHeight + 200).getBrightness() > 0.6f
                                               && image.getPixelAt (450, MenuBarHeight + 250).getBrightness() > 0.9f; }))
            << "the memory manager did not show";

        quitBySignal();
    }
}

TEST_F (AppEndToEnd, PageKeysWorkRightAfterADeviceMenuChoice)
{
    start ("hr310,ks640");

    const auto window = waitForWindow ("Corvane HR-310 - ");
    ASSERT_TRUE (window.isNotEmpty());
    const auto origin = windowOrigin (window);
    click (origin + juce::Point<int> (200, 200));

    // Device is the second menu of the bar; the KS-640 its second item.
    ASSERT_TRUE (chooseFromMenu (origin + juce::Point<int> (DeviceMenuX, 10),
                                 origin + juce::Point<int> (DeviceMenuX + 20, 24 + 14 + MenuItemHeight)));
    ASSERT_TRUE (waitForWindow ("Corvane KS-640 - ").isNotEmpty()) << windowName (window);

    // No click in between: the keyboard is back with the main component.
    run ({ "xdotool", "key", "Next" });
    ASSERT_TRUE (waitForWindow ("Corvane HR-310 - ").isNotEmpty()) << windowName (window);

    quitFromMenu (window);
}

TEST_F (AppEndToEnd, TerminationSignalShutsDownLikeTheMenu)
{
    start ("pello");

    const auto window = waitForWindow ("Corvane Pello - ");
    ASSERT_TRUE (window.isNotEmpty());
    quitBySignal();
}

TEST_F (AppEndToEnd, QuitRightAfterADropOnEachLibrarianPageEndsCleanly)
{
    struct PageCase
    {
        const char* mArgument;
        DeviceModel mModel;
        const char* mName;
        int mViewMenuItemY; // the presets manager or the memory manager
    };

    for (const auto& c : { PageCase { "pello", DeviceModel::Pello, "Pello", MemoryManagerItemY },
                           PageCase { "pello", DeviceModel::Pello, "Pello", PresetsManagerItemY },
                           PageCase { "hr310", DeviceModel::HR310, "HR-310", MemoryManagerItemY },
                           PageCase { "ks640", DeviceModel::KS640, "KS-640", PresetsManagerItemY } })
    {
        SCOPED_TRACE (juce::String (c.mName) + (c.mViewMenuItemY == PresetsManagerItemY ? " presets" : " memory"));
        mBase = mTemporary.getFolder().getChildFile (juce::String (c.mArgument) + juce::String (c.mViewMenuItemY));
        start (c.mArgument);
        const auto window = waitForWindow (titleOf (c.mModel, c.mName));
        ASSERT_TRUE (window.isNotEmpty());

        // The librarian page: its size, its light plate and its white device list.
        const auto origin = windowOrigin (window);
        ASSERT_TRUE (chooseFromMenu (origin + juce::Point<int> (ViewMenuX, 10), origin + juce::Point<int> (ViewMenuItemX, c.mViewMenuItemY)));
        ASSERT_TRUE (screenshotUntil (window, "librarian-drop-quit.png", [] (const juce::Image& image)
                                      { return image.getWidth() == 777 && image.getHeight() == MenuBarHeight + 350
                                               && image.getPixelAt (30, MenuBarHeight + 200).getBrightness() > 0.6f
                                               && image.getPixelAt (450, MenuBarHeight + 250).getBrightness() > 0.9f; }))
            << "the librarian page did not show";

        const int pid = appPid();
        ASSERT_GT (pid, 0);
        removeConfig();
        EXPECT_TRUE (dropDeviceRowOnItself (windowOrigin (window), pid)) << "no drag image seen fading out";

        // At once: the drag image is still fading out.
        ::kill (pid, SIGTERM);
        expectCleanExit ("SIGTERM right after a drop");
    }
}

TEST_F (AppEndToEnd, QuitWithATelvoCfgThatCannotBeWrittenTellsItOnTheErrorOutputAndEndsCleanly)
{
    const auto errorOutput = mTemporary.getFolder().getChildFile ("errors.txt");
    start ("pello", {}, errorOutput);
    ASSERT_TRUE (waitForWindow (titleOf (DeviceModel::Pello, "Pello")).isNotEmpty());

    // A folder in the way of Telvo.cfg stops the write whoever runs the test, root included.
    const auto config = mBase.getChildFile ("Telvo.cfg");
    ASSERT_TRUE (config.deleteFile() && config.getChildFile ("keep").create().wasOk());
    const int pid = appPid();
    ASSERT_GT (pid, 0);
    ::kill (pid, SIGTERM);

    // No alert waits for an answer that cannot come: the program ends by itself, not by the
    // quit signal watcher's last resort.
    EXPECT_TRUE (mApp.waitForProcessToFinish (ExitWaitMs));
    EXPECT_EQ (mApp.getExitCode(), 0u);
    const auto errors = errorOutput.loadFileAsString();
    EXPECT_TRUE (errors.contains ("Telvo.cfg could not be written")) << errors;
}

TEST_F (AppEndToEnd, StartedUnderNohupTheProgramKeepsRunningOnSighupAndQuitsOnSigterm)
{
    start ("pello", { "nohup" });
    const auto window = waitForWindow (titleOf (DeviceModel::Pello, "Pello"));
    ASSERT_TRUE (window.isNotEmpty());
    const int pid = appPid();
    ASSERT_GT (pid, 0);

    // The ignored signals as the system sees them, once the program has set up its own.
    const auto ignored = [pid]
    {
        for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString()))
            if (line.startsWith ("SigIgn:"))
                return (juce::uint64) line.fromFirstOccurrenceOf (":", false, false).trim().getHexValue64();
        return (juce::uint64) 0;
    }();
    EXPECT_NE (ignored & (1u << (SIGHUP - 1)), 0u);
    EXPECT_EQ (ignored & (1u << (SIGTERM - 1)), 0u);

    // After the hang-up the program still answers: View > Setup manager shows its page. A quit
    // the hang-up had asked for would come before the menu's events.
    ::kill (pid, SIGHUP);
    const auto origin = windowOrigin (window);
    EXPECT_TRUE (chooseFromMenu (origin + juce::Point<int> (ViewMenuX, 10), origin + juce::Point<int> (ViewMenuItemX, SetupManagerItemY)));
    EXPECT_TRUE (screenshotUntil (window, "setup-page-after-sighup.png", [] (const juce::Image& image)
                                  { return image.getWidth() == 492
                                           && image.getPixelAt (492 - 40, MenuBarHeight + 300).getBrightness() > 0.6f; }))
        << "the program did not answer after SIGHUP";
    EXPECT_TRUE (mApp.isRunning());

    quitBySignal();
}

TEST_F (AppEndToEnd, PresetsManagerOfThePelloAndTheKS640OpensFromTheViewMenu)
{
    struct ModelCase
    {
        const char* mArgument;
        DeviceModel mModel;
        const char* mName;
    };

    for (const auto& c : { ModelCase { "pello", DeviceModel::Pello, "Pello" },
                           ModelCase { "ks640", DeviceModel::KS640, "KS-640" } })
    {
        SCOPED_TRACE (c.mName);
        const auto presets = mBase.getChildFile ("Presets");
        ASSERT_TRUE (presets.createDirectory());
        for (auto name : { "Clean.prs", "Crunch.prs", "Lead Solo.prs", "Bass DI.pks" })
            presets.getChildFile (name).replaceWithText ("<PRS/>");

        start (c.mArgument);
        const auto window = waitForWindow (titleOf (c.mModel, c.mName));
        ASSERT_TRUE (window.isNotEmpty());
        juce::Thread::sleep (PageSettleMs);

        // View > Presets manager, the second item; then the page's size under the menu bar,
        // painted whole: the light plate right of the trash.
        chooseFromViewMenu (window, 2);
        EXPECT_TRUE (screenshotUntil (window, "presets-page-" + juce::String (c.mArgument) + ".png", [] (const juce::Image& image)
                                      { return image.getWidth() == 777 && image.getHeight() == 350 + MenuBarHeight
                                               && image.getPixelAt (750, MenuBarHeight + 200).getBrightness() > 0.6f; }))
            << "the presets page did not show";

        quitBySignal();
    }
}

TEST_F (AppEndToEnd, KS640EditorPageAppearsAfterConnecting)
{
    start ("ks640");
    const auto window = waitForWindow (titleOf (DeviceModel::KS640, "KS-640"));
    ASSERT_TRUE (window.isNotEmpty());

    // The page's size, and the light power-amp panel under its dark top band.
    EXPECT_TRUE (screenshotPage (window, "ks640-page.png", [] (const juce::Image& image)
                                 { return image.getWidth() == 950 && image.getHeight() == MenuBarHeight + 419
                                          && image.getPixelAt (10, MenuBarHeight + 20).getBrightness() < 0.3f
                                          && image.getPixelAt (10, MenuBarHeight + 200).getBrightness() > 0.5f; }))
        << "the KS-640 page did not show";

    // A click on the PENT/TRI lever: its lit caption and lamp, beside it, follow at once.
    const juce::Rectangle<int> legend { 66, MenuBarHeight + 212, 44, 27 }, lever { 84, MenuBarHeight + 214, 9, 23 };
    const auto shot = juce::File (TELVO_TEST_BINARY_DIR).getChildFile ("ks640-page.png");
    const auto before = juce::ImageFileFormat::loadFrom (shot);
    ASSERT_TRUE (before.isValid());
    click (windowOrigin (window) + lever.getCentre());
    EXPECT_TRUE (screenshotUntil (window, "ks640-page-lever.png", [&] (const juce::Image& image)
                                  {
                                      if (image.getWidth() != before.getWidth())
                                          return false;
                                      for (int y = legend.getY(); y < legend.getBottom(); ++y)
                                          for (int x = legend.getX(); x < legend.getRight(); ++x)
                                              if (! lever.contains (x, y) && image.getPixelAt (x, y) != before.getPixelAt (x, y))
                                                  return true;
                                      return false; }))
        << "the lever's caption did not follow it";

    quitFromMenu (window);
}

TEST_F (AppEndToEnd, PelloAndOrloShowTheirEditorPageAfterConnecting)
{
    for (const auto& [argument, deviceModel, name] : { std::tuple { "pello", DeviceModel::Pello, "Pello" }, { "orlo", DeviceModel::Orlo, "Orlo" } })
    {
        SCOPED_TRACE (name);
        start (argument);
        const auto window = waitForWindow (titleOf (deviceModel, name));
        ASSERT_TRUE (window.isNotEmpty());

        // The page's width, the dark room of the microphone positioner and the light cabinet
        // list above it.
        EXPECT_TRUE (screenshotUntil (window, "editor-page-" + juce::String (argument) + ".png", [] (const juce::Image& image)
                                      { return image.getWidth() == 777
                                               && image.getPixelAt (443, MenuBarHeight + 200).getBrightness() < 0.35f
                                               && image.getPixelAt (420, MenuBarHeight + 72).getBrightness() > 0.6f; }))
            << "the editor page did not show";

        quitBySignal();
    }
}

TEST_F (AppEndToEnd, HR310EditorPageAppearsAfterConnecting)
{
    start ("hr310");

    const auto window = waitForWindow ("Corvane HR-310 - ");
    ASSERT_TRUE (window.isNotEmpty());

    // The page's width, its dark top band and the light panel under it, with both side
    // labels filled in from the device's memory.
    EXPECT_TRUE (screenshotPage (window, "hr310-editor-page.png", [] (const juce::Image& image)
                                 { return image.getWidth() == 950
                                          && image.getPixelAt (150, MenuBarHeight + 20).getBrightness() < 0.3f
                                          && image.getPixelAt (300, MenuBarHeight + 352).getBrightness() > 0.6f; }))
        << "the editor page did not show";

    quitFromMenu (window);
}

TEST_F (AppEndToEnd, UpdatePromptOffersANewVersionThenTheRestartOfAnHR310)
{
    // A local update server offering a new program, and a newer HR-310 firmware already in the
    // download folder.
    LocalHttpServer server;
    server.serve ("/products.xml", "<?xml version=\"1.0\"?>\n<ambrel><products><Telvo2><id>Telvo2</id><vermaj>2</vermaj><verint>1</verint>"
                                   "<vermin>0</vermin><winfileurl>"
                                       + server.urlFor ("/TelvoSetup.run") + "</winfileurl><name>Telvo 2.1.0</name><description>Faster preset transfers.\nA clearer memory manager.\n"
                                                                             "Fixes for the KS-640 routing page.</description></Telvo2></products></ambrel>\n");
    const auto downloads = mBase.getChildFile ("Binaries");
    ASSERT_TRUE (downloads.createDirectory());
    ASSERT_TRUE (downloads.getChildFile ("Corvane_HR310_v9_0.fwa").replaceWithText ("A"));
    ASSERT_TRUE (downloads.getChildFile ("Corvane_HR310_v9_0.fwb").replaceWithText ("B"));
    ASSERT_TRUE (mBase.getChildFile ("Telvo.cfg").replaceWithText ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><UpdateServer Address=\"" + server.getAddress() + "\"/></Telvo>\n"));
    start ("hr310");

    // The window follows the device while the prompt stands.
    const auto window = waitForWindow ("Corvane HR-310 - ");
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (waitUntil ([&]
                            { return server.getRequestedPaths().contains ("/products.xml"); },
                            PageWaitMs));

    // The prompt is the dark plate over the middle of the window, its DOWNLOAD & INSTALL and
    // LATER keys on one line.
    const auto shoot = [&] (const juce::String& name)
    {
        const auto screenshot = juce::File (TELVO_TEST_BINARY_DIR).getChildFile (name);
        screenshot.deleteFile();
        run ({ "import", "-window", window, screenshot.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (screenshot);
    };
    const auto promptOrigin = [] (const juce::Image& image)
    {
        const int height = image.getHeight() - MenuBarHeight;
        return juce::Point<int> ((image.getWidth() - 411) / 2, MenuBarHeight + juce::roundToInt (height * 0.55 - 156));
    };

    juce::Image image;
    EXPECT_TRUE (waitUntil ([&]
                            {
                                image = shoot ("update-prompt.png");
                                // The amber rule under the headline; the centre may round either
                                // way by a pixel.
                                for (int dy = -2; dy <= 2 && image.isValid(); ++dy)
                                {
                                    const auto rule = image.getPixelAt (promptOrigin (image).x + 200, promptOrigin (image).y + 52 + dy);
                                    if (rule.getFloatRed() > 0.5f && rule.getFloatBlue() < 0.35f)
                                        return true;
                                }
                                return false; },
                            PageWaitMs))
        << "the prompt did not show";

    // LATER: the next prompt is the firmware on the computer; INSTALL shows the restart.
    auto at = windowOrigin (window) + promptOrigin (image);
    click (at + juce::Point<int> (280 + 28, 244 + 6));
    juce::Thread::sleep (PageSettleMs);
    image = shoot ("update-prompt-firmware.png");
    at = windowOrigin (window) + promptOrigin (image);
    click (at + juce::Point<int> (55 + 47, 244 + 6));
    juce::Thread::sleep (PageSettleMs);
    shoot ("update-prompt-restart.png");
    EXPECT_EQ (windowName (window), titleOf (DeviceModel::HR310, "HR-310"));

    quitBySignal();
}

TEST_F (AppEndToEnd, TerminationSignalEndsTheProgramWhileTheProductListIsAwaited)
{
    struct Case
    {
        const char* mName;
        LocalHttpServer::Mode mMode;
        bool mSpecialFiles; // named pipes and links to /dev/zero where the program reads files
    };

    // Far more than a trickle brings before the program would give up on its own.
    const auto longList = "<ambrel>" + juce::String::repeatedString ("<x/>", 200000) + "</ambrel>";

    for (const auto& c : { Case { "silent", LocalHttpServer::Mode::Silent, false },
                           Case { "trickling", LocalHttpServer::Mode::Slow, false },
                           Case { "silent-special-files", LocalHttpServer::Mode::Silent, true },
                           Case { "answered-special-files", LocalHttpServer::Mode::Ok, true } })
    {
        SCOPED_TRACE (c.mName);
        LocalHttpServer server;
        server.setSlowPace (10, 50);
        server.serve ("/products.xml", c.mMode == LocalHttpServer::Mode::Ok ? juce::String ("<ambrel/>") : longList, c.mMode);

        mBase = mTemporary.getFolder().getChildFile (c.mName);
        ASSERT_TRUE (mBase.createDirectory());
        ASSERT_TRUE (mBase.getChildFile ("Telvo.cfg").replaceWithText ("<?xml version=\"1.0\"?>\n<Telvo Version=\"2\"><UpdateServer Address=\"" + server.getAddress() + "\"/></Telvo>\n"));
        if (c.mSpecialFiles)
        {
            for (const auto& [folder, extension] : { std::pair { "Binaries", "fwu" }, { "Impulses", "spk" } })
            {
                const auto dir = mBase.getChildFile (folder);
                ASSERT_TRUE (dir.createDirectory());
                ASSERT_EQ (mkfifo (dir.getChildFile (juce::String ("x.") + extension).getFullPathName().toRawUTF8(), 0600), 0);
                ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (dir.getChildFile (juce::String ("zero.") + extension), false));
            }
        }

        start ("pello");
        ASSERT_TRUE (waitUntil ([&]
                                { return server.getRequestedPaths().contains ("/products.xml"); },
                                PageWaitMs))
            << "the product list was never asked for";
        ASSERT_TRUE (waitForWindow ("Corvane Pello - ").isNotEmpty());

        const auto pid = run ({ "pgrep", "-f", "--", "--base-folder " + mBase.getFullPathName() });
        ASSERT_TRUE (pid.containsOnly ("0123456789") && pid.getIntValue() > 0) << pid;

        removeConfig();

        const auto sent = juce::Time::getMillisecondCounterHiRes();
        run ({ "kill", "-TERM", pid });
        ASSERT_TRUE (mApp.waitForProcessToFinish (ExitWaitMs)) << "still running after SIGTERM";
        const auto tookMs = juce::Time::getMillisecondCounterHiRes() - sent;

        // Measured, not asserted: a loaded machine under the sanitizers may take longer.
        std::cout << c.mName << ": ended " << juce::roundToInt (tookMs) << " ms after SIGTERM, exit code " << mApp.getExitCode() << std::endl;
        RecordProperty (juce::String (c.mName).replace ("-", "_").toStdString() + "_quit_ms", juce::roundToInt (tookMs));

        // The files are never opened where they could block, so the message thread always
        // answers: a clean shut-down.
        EXPECT_EQ (mApp.getExitCode(), 0u);
        EXPECT_TRUE (mBase.getChildFile ("Telvo.cfg").existsAsFile());
    }
}
