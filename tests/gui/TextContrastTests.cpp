// Every text on the pages and dialogs stands out from what lies behind it: each is painted with
// its text and without, and scripts/text_contrast.py measures every mark at least 4.5:1.
#include "controls/CorvaneAlertWindow.h"
#include "controls/PageRequests.h"
#include "device/ParameterStores.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "editors/SavePreset.h"
#include "editors/SetupComponent.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "librarians/PresetsManager.h"
#include "librarians/PresetsManagerHR.h"
#include "support/DesktopWindowScope.h"
#include "support/GalleryFixture.h"
#include "support/IdleWriter.h"
#include "support/LibrarianTestBench.h"
#include "support/RecordingMessageService.h"
#include "support/TextContrastShots.h"
#include "support/WriterOnlyContext.h"
#include "updates/CorvaneUpdateComponent.h"
#include "updates/UpdateSerialComponent.h"

namespace
{
// Pairs a model with the short text that ends the names of its shots, such as "editor-hr310". Two
// cases with the same text would give their shots the same name.
struct ModelCase
{
    DeviceModel mModel;
    const char* mName;
};

// The dialog, page and librarian tests loop over this table, so a model missing here is not
// measured by them. KS640 comes last and is the model still connected when such a loop ends.
const ModelCase everyModel[] = {
    { DeviceModel::Pello, "pello" },
    { DeviceModel::Orlo, "orlo" },
    { DeviceModel::HR310, "hr310" },
    { DeviceModel::KS640, "ks640" },
};

// Each test makes one TextContrastShots, shoots its components into it and hands it to
// expectReadable() at the end. connect() comes before the pages of a model are built.
class TextContrastTest : public GalleryFixture
{
protected:
    void TearDown() override
    {
        // The parameter stores and the page requests are reached through a free function and a
        // singleton, not through this fixture, so what a test leaves in them would carry over into
        // the next one.
        clearParameterStoresForOpening (DeviceModel::None);
        PageRequests::get().clear();
        GalleryFixture::TearDown();
    }

    PageContext context()
    {
        // Asked for afresh at each page, after connect() has put the model in place.
        return writerOnlyContext (model(), mWriter, mMessages);
    }

    /** Opens the model as a connected device would, with a name in every preset slot. */
    void connect (DeviceModel deviceModel)
    {
        auto& central = model();
        central.mDeviceModel = deviceModel;
        central.mPresetTargetIsDevice = true;
        central.setSerial ("01001001");
        central.setDeviceName ("Studio A");
        clearParameterStoresForOpening (deviceModel);
        // Slots count from 0 and the names from 1, so slot 0 gets "Preset 1".
        for (int slot = 0; slot < PresetSlotCount; ++slot)
            central.setPresetName (slot, "Preset " + juce::String (slot + 1));
    }

    // Must come after the last shoot(), since it measures the shots gathered so far. The measuring
    // runs inside the condition, before the message is streamed, so a failure prints the filled
    // report.
    static void expectReadable (const TextContrastShots& shots)
    {
        juce::String report;
        EXPECT_TRUE (shots.measure (report)) << report;
    }

    DesktopWindowScope mDesktop; // the alert window is a window of its own
    IdleWriter mWriter;
    RecordingMessageService mMessages;
};
} // namespace

TEST_F (TextContrastTest, DialogsTextReadsAgainstItsBackground)
{
    TextContrastShots shots ("text-contrast-dialogs");

    using Set = CorvaneAlertWindow::ButtonSet;
    // A new button set has to be added to this list by hand to be covered. The number of the enum
    // value keeps the shot names apart.
    for (const auto set : { Set::Ok, Set::YesNo, Set::YesAllNoCancel })
    {
        CorvaneAlertWindow alert ("Warning", "A file of this name exists. Do you want to proceed ?", set);
        EXPECT_TRUE (shots.shoot (alert, "alert-" + juce::String ((int) set)));
    }

    juce::Array<ReportEntry> entries;
    for (const auto* name : { "Clean", "Lead" })
        entries.add ({ juce::String (name) + ".prs", "Cannot write file: /home/guitarist/Presets/" + juce::String (name) + ".prs" });
    // The 2 in the message is written by hand and matches the two entries built above.
    CorvaneAlertWindow report ("Warning", "These 2 files were not saved or sent:", Set::Ok, entries);
    EXPECT_TRUE (shots.shoot (report, "report"));

    for (const auto& c : everyModel)
    {
        connect (c.mModel);
        // A bare component stands in for the page that the save dialog opens on, and is sized
        // first so that the dialog has something to lie on.
        juce::Component page;
        page.setSize (172, 193);
        SavePreset::openOn (page, context(), context().bindLink());
        EXPECT_TRUE (shots.shoot (page, "save-preset-" + juce::String (c.mName)));
        // A juce::Component does not delete its children when it is destroyed, so whatever
        // openOn() left on the page is deleted here, while the page still exists.
        page.deleteAllChildren();
    }

    expectReadable (shots);
}

TEST_F (TextContrastTest, EditorAndSetupPagesTextReadsAgainstItsBackground)
{
    TextContrastShots shots ("text-contrast-pages");

    for (const auto& c : everyModel)
    {
        connect (c.mModel);
        std::unique_ptr<juce::Component> editor;
        // The HR-310 and the KS-640 have editors of their own; Pello and Orlo share PelloComponent
        // through the last branch.
        if (c.mModel == DeviceModel::HR310)
            editor = std::make_unique<HRComponent> (context());
        else if (c.mModel == DeviceModel::KS640)
            editor = std::make_unique<KS640Component> (context());
        else
            editor = std::make_unique<PelloComponent> (context());
        EXPECT_TRUE (shots.shoot (*editor, "editor-" + juce::String (c.mName)));
        // The editor goes before the setup page is requested and built, so the two pages never
        // exist side by side.
        editor = nullptr;

        PageRequests::get().request (RequestedPage::Setup);
        SetupComponent setup (context());
        EXPECT_TRUE (shots.shoot (setup, "setup-" + juce::String (c.mName)));
    }

    expectReadable (shots);
}

TEST_F (TextContrastTest, MenuBarTextReadsAgainstItsBackground)
{
    // Only the closed bar is painted, so the names matter and the menus behind them can stay
    // empty.
    struct Menus : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "File", "Device", "View", "Folders", "Help" }; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    } menus;

    TextContrastShots shots ("text-contrast-menu-bar");
    // The bar registers with its model and leaves it again in its destructor, so the menus are
    // declared first and outlive it.
    juce::MenuBarComponent bar (&menus);
    bar.setSize (400, 24);
    EXPECT_TRUE (shots.shoot (bar, "menu-bar"));
    expectReadable (shots);
}

TEST_F (TextContrastTest, LibrarianAndUpdatePagesTextReadsAgainstItsBackground)
{
    TextContrastShots shots ("text-contrast-librarians");
    LibrarianTestBench bench {};
    // Made once and used for the librarians of every model, while the firmware and serial pages
    // take the fixture's own context().
    const auto librarianContext = bench.makeContext (mMessages);

    for (const auto& c : everyModel)
    {
        connect (c.mModel);
        const juce::String name (c.mName);
        if (c.mModel == DeviceModel::HR310 || c.mModel == DeviceModel::KS640)
        {
            ImpulsesManagerHR310 impulses (librarianContext);
            EXPECT_TRUE (shots.shoot (impulses, "impulses-" + name));
            PresetsManagerHR presets (librarianContext);
            EXPECT_TRUE (shots.shoot (presets, "presets-" + name));
        }
        else
        {
            ImpulsesManager impulses (librarianContext);
            EXPECT_TRUE (shots.shoot (impulses, "impulses-" + name));
            PresetsManager presets (librarianContext);
            EXPECT_TRUE (shots.shoot (presets, "presets-" + name));
        }

        CorvaneUpdateComponent firmware (context());
        EXPECT_TRUE (shots.shoot (firmware, "firmware-" + name));
    }

    // The loop left the KS-640 connected. The serial form is shot once, for a Pello.
    connect (DeviceModel::Pello);
    UpdateSerialComponent serial (context());
    EXPECT_TRUE (shots.shoot (serial, "serial-form"));

    expectReadable (shots);
}
