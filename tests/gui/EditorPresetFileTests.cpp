// Each model's editor page in a window, on the real reader and writer threads against a
// simulated device: a preset file picked from the page's list with the mouse moves the knobs,
// switches and lists it changes at once, on both sides or channels, and a page opened afresh
// shows them too; a file the page refuses leaves the list showing what was loaded before.
#include "device/ParameterStores.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "support/DesktopWindowScope.h"
#include "support/DeviceThreadsFixture.h"
#include "support/MessageLoopWaits.h"
#include "support/RecordingMessageService.h"
#include "support/Xdotool.h"

namespace
{
// A list that has not opened (or closed) by then is clicked again.
constexpr int PopupWaitMs = 3000;
constexpr int ClickAttempts = 10;
// A pop-up list takes no click in its first 250 ms.
constexpr int PopupClickGuardMs = 300;
constexpr int DumpWaitMs = 20000;

const char* const LoadedName = "Bright stage.prs";
const char* const RefusedName = "Refused.prs";

/** Where a model keeps what the file changes: the page's rows (the edited side's), and the
    device's rows of each side or channel. */
struct ModelRows
{
    DeviceModel mModel; // the Pello's for the Orlo too
    int mPowerAmpSwitch, mPowerAmpModel, mVolume, mMicrophone, mDistance, mEqGain;
    bool mSwitchInverted; // the device sends the switch the other way round
    int mSideOffset; // device rows of side (channel) B: side A's plus this; 0: one side
    std::vector<int> mSideBOwnRows; // the side-B rows among the page's rows (HR-310: only these)
};

const ModelRows& rowsOf (DeviceModel model)
{
    static const ModelRows pello { DeviceModel::Pello, 0, 1, 2, 13, 14, 19, false, 0, {} };
    static const ModelRows hr310 { DeviceModel::HR310, 34, 35, 36, 2, 5, 14, true, 39, { 2, 5 } };
    static const ModelRows ks640 { DeviceModel::KS640, 1, 2, 3, 8, 11, 20, true, 41, { 1, 2, 3, 8, 11, 20 } };
    return model == DeviceModel::HR310 ? hr310 : model == DeviceModel::KS640 ? ks640
                                                                             : pello;
}

// What the device starts with (device form) and what the file holds, per instance.
constexpr int StartVolume = 10, StartModel = 1, StartMicrophone = 1, StartDistance = 20, StartEqGain = 20;
constexpr int FileVolume = 30, FileModel = 6, FileEqGain = 25;
constexpr int FileMicrophone[] = { 5, 2 };
constexpr int FileDistance[] = { 100, 38 };
// As the page shows them: dB from the knob's minimum, percent of 0..127 rounded, list id = value + 1.
constexpr double ShownVolume = 30.0, ShownEqGain = 5.0;
constexpr double ShownDistance[] = { 79.0, 30.0 };
constexpr int ShownModelId = 7;
constexpr int ShownMicrophoneId[] = { 6, 3 };

juce::String presetFile (int distanceOfInstance0)
{
    juce::String instances;
    for (int instance = 0; instance < 2; ++instance)
    {
        const int distance = instance == 0 ? distanceOfInstance0 : FileDistance[1];
        instances << "<INSTANCE ID=\"" << instance << "\">"
                  << "<PRS_AMP_BYPASS value=\"0\"/><PRS_AMP_MODEL value=\"" << FileModel << "\"/>"
                  << "<PRS_AMP_GAIN value=\"" << FileVolume << "\"/><PRS_MIC value=\"" << FileMicrophone[instance] << "\"/>"
                  << "<PRS_DISTANCE value=\"" << distance << "\"/><PRS_EQ_F0 value=\"" << FileEqGain << "\"/>"
                  << "</INSTANCE>";
    }
    return "<PRS><PRS_VERSION value=\"4\"/><PRS_NB_INST value=\"2\"/><INSTANCES>" + instances + "</INSTANCES></PRS>";
}

/** The pop-up list's window on the desktop, or null. */
juce::Component* findPopup()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu" && window->isVisible())
            return window;
    return nullptr;
}

class EditorPresetFileWindow : public DeviceThreadsFixture, public ::testing::WithParamInterface<DeviceModel>
{
protected:
    void SetUp() override
    {
        DeviceThreadsFixture::SetUp();
        plug (deviceModel());
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mPage = nullptr;
        DeviceThreadsFixture::TearDown();
    }

    const ModelRows& rows() const { return rowsOf (deviceModel()); }
    DeviceModel deviceModel() const { return GetParam(); }
    int sides() const { return rows().mSideOffset > 0 ? 2 : 1; }

    /** The device row of a page row on a side. */
    int deviceRow (int row, int side) const
    {
        const auto& own = rows().mSideBOwnRows;
        const bool sideB = side == 1 && std::find (own.begin(), own.end(), row) != own.end();
        return sideB ? row + rows().mSideOffset : row;
    }

    /** The device starts with other values than the file's on every side; the program has them. */
    void connectWithStartValues()
    {
        const auto r = rows();
        mDevice->withState ([this, &r] (SimulatedDeviceState& state)
                            {
                                for (int side = 0; side < sides(); ++side)
                                {
                                    auto set = [&] (int row, int value)
                                    { SimulatedDeviceReports::setValueOfRow (state.mModel, state.mParameters, deviceRow (row, side), value); };
                                    set (r.mPowerAmpSwitch, r.mSwitchInverted ? 0 : 1);
                                    set (r.mPowerAmpModel, StartModel);
                                    set (r.mVolume, StartVolume);
                                    set (r.mMicrophone, StartMicrophone);
                                    set (r.mDistance, StartDistance);
                                    set (r.mEqGain, StartEqGain);
                                } });
        ASSERT_TRUE (connect());
        ASSERT_TRUE (waitUntil ([this]
                                { return getRawParameter (deviceRow (rows().mDistance, sides() - 1)) == StartDistance
                                         && getRawParameter (rows().mVolume) == StartVolume; },
                                DumpWaitMs));
    }

    /** The model's page, on the desktop where the mouse can reach it. */
    void openPage()
    {
        mPage = nullptr;
        // The recording message service is the program's while it exists.
        const auto context = PageContext::forProgram (model());
        if (deviceModel() == DeviceModel::HR310)
            mPage = std::make_unique<HRComponent> (context);
        else if (deviceModel() == DeviceModel::KS640)
            mPage = std::make_unique<KS640Component> (context);
        else
            mPage = std::make_unique<PelloComponent> (context);
        mPage->setTopLeftPosition (40, 40);
        mPage->addToDesktop (0);
        mPage->setVisible (true);
    }

    /** The list of preset files, chosen with the page's preset-target button as a user does
        (the HR-310 and KS-640 pages turn to the device's presets once a device is selected). */
    void chooseFileTarget()
    {
        auto& central = model();
        for (int attempt = 0; attempt < ClickAttempts && central.mPresetTargetIsDevice; ++attempt)
        {
            clickAtScreen (mPage->getPresetTargetButton()->getScreenBounds().getCentre());
            runMessagesUntil ([&central]
                              { return ! central.mPresetTargetIsDevice; },
                              PopupWaitMs);
        }
        ASSERT_FALSE (central.mPresetTargetIsDevice.load());
    }

    void selectSide (int side)
    {
        if (auto* sided = dynamic_cast<SidedEditorPage*> (mPage.get()))
            sided->selectSide (side);
    }

    /** Picks the entry from the page's preset list with the mouse: a click opens the list (the
        page refills it first), a click on the entry's row chooses it. A list that ignores a
        click, as one still opening does, is clicked again. */
    void pickPresetFile (const juce::String& name)
    {
        auto& box = *mPage->getPresetCombo();
        bool opened = false;
        for (int attempt = 0; attempt < ClickAttempts && ! opened; ++attempt)
        {
            clickAtScreen (box.getScreenBounds().getCentre());
            opened = runMessagesUntil ([]
                                       { auto* popup = findPopup();
                                         return popup != nullptr && popup->getNumChildComponents() > 1; },
                                       PopupWaitMs);
        }
        ASSERT_TRUE (opened);
        const auto openedAt = juce::Time::getMillisecondCounter();

        int index = 0;
        while (index < box.getNumItems() && box.getItemText (index) != name)
            ++index;
        ASSERT_LT (index, box.getNumItems()) << name;

        for (int attempt = 0; attempt < ClickAttempts && findPopup() != nullptr; ++attempt)
        {
            // The rows from the top, one per entry.
            std::vector<juce::Component*> entries;
            for (auto* child : findPopup()->getChildren())
                if (child->getHeight() > 0 && child->isVisible())
                    entries.push_back (child);
            std::sort (entries.begin(), entries.end(), [] (auto* a, auto* b)
                       { return a->getY() < b->getY(); });
            ASSERT_EQ ((int) entries.size(), box.getNumItems());
            movePointerTo (entries[(size_t) index]->getScreenBounds().getCentre());
            runMessagesUntil ([openedAt]
                              { return juce::Time::getMillisecondCounter() > openedAt + PopupClickGuardMs; });
            runXdotool ({ "click", "1" });
            runMessagesUntil ([]
                              { return findPopup() == nullptr; },
                              PopupWaitMs);
        }
        ASSERT_EQ (findPopup(), nullptr);
        ASSERT_TRUE (runPendingMessages()); // the list's choice is delivered asynchronously
    }

    /** The page shows the side's values: the file's, or the device's first ones. */
    bool pageShows (int side, bool fileValues)
    {
        selectSide (side);
        const auto r = rows();
        return runMessagesUntil ([&]
                                 {
                                     auto& page = *mPage;
                                     return page.getSlider (r.mVolume)->getValue() == (fileValues ? ShownVolume : StartVolume)
                                            && page.getSlider (r.mDistance)->getValue() == (fileValues ? ShownDistance[side] : 16.0)
                                            && page.getSlider (r.mEqGain)->getValue() == (fileValues ? ShownEqGain : 0.0)
                                            && page.getList (r.mPowerAmpModel)->getSelectedId() == (fileValues ? ShownModelId : StartModel + 1)
                                            && page.getList (r.mMicrophone)->getSelectedId() == (fileValues ? ShownMicrophoneId[side] : StartMicrophone + 1)
                                            && page.getToggle (r.mPowerAmpSwitch)->getToggleState() == ! fileValues; });
    }

    /** The device holds the file's values on every side. */
    bool deviceHoldsTheFile()
    {
        const auto r = rows();
        return waitUntil ([&]
                          {
                              const auto state = mDevice->getState();
                              auto value = [&] (int row, int side)
                              { return SimulatedDeviceReports::valueOfRow (deviceModel(), state.mParameters, deviceRow (row, side)); };
                              for (int side = 0; side < sides(); ++side)
                                  if (value (r.mVolume, side) != FileVolume || value (r.mDistance, side) != FileDistance[side]
                                      || value (r.mMicrophone, side) != FileMicrophone[side] || value (r.mPowerAmpSwitch, side) != (r.mSwitchInverted ? 1 : 0))
                                      return false;
                              return true; },
                          MessageWaitDeadlineMs);
    }

    void writeScreenshot (const juce::String& fileName)
    {
        const auto file = juce::File (TELVO_TEST_BINARY_DIR).getChildFile (fileName);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        EXPECT_TRUE (stream.openedOk() && png.writeImageToStream (mPage->createComponentSnapshot (mPage->getLocalBounds()), stream));
    }

    DesktopWindowScope mDesktop;
    RecordingMessageService mMessages;
    std::unique_ptr<EditorPage> mPage;
};
} // namespace

TEST_P (EditorPresetFileWindow, APickedFileShowsItsValuesAtOnceAndARefusedOneLeavesTheListAsItWas)
{
    connectWithStartValues();
    auto& central = model();
    central.mPresetFolder.getChildFile (LoadedName).replaceWithText (presetFile (FileDistance[0]));
    central.mPresetFolder.getChildFile (RefusedName).replaceWithText (presetFile (300));

    openPage();
    ASSERT_TRUE (pageShows (0, false));
    chooseFileTarget();
    auto& box = *mPage->getPresetCombo();

    // Refused with nothing loaded before: the list shows no file, the page the device's values.
    pickPresetFile (RefusedName);
    ASSERT_EQ (mMessages.getCalls().size(), 1u);
    EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Preset");
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getText(), "");
    EXPECT_TRUE (pageShows (0, false));

    // Loaded: every side shows the file's values, as the device holds them.
    pickPresetFile (LoadedName);
    EXPECT_EQ (box.getText(), LoadedName);
    for (int side = sides() - 1; side >= 0; --side)
        EXPECT_TRUE (pageShows (side, true)) << "side " << side;
    EXPECT_TRUE (deviceHoldsTheFile());
    writeScreenshot ("editor-preset-file-" + getModelDisplayName (deviceModel()).removeCharacters ("-").toLowerCase() + ".png");

    // Refused after it: the list still shows the loaded file, and the page its values.
    pickPresetFile (RefusedName);
    EXPECT_EQ (mMessages.getCalls().size(), 2u);
    EXPECT_EQ (box.getText(), LoadedName);
    EXPECT_EQ (mPage->getChosenPresetFile(), LoadedName);
    EXPECT_TRUE (pageShows (0, true));

    // A page opened afresh shows them too.
    openPage();
    for (int side = 0; side < sides(); ++side)
        EXPECT_TRUE (pageShows (side, true)) << "reopened, side " << side;
    for (const auto& call : mMessages.getCalls())
        EXPECT_TRUE (call.mText.contains ("\"Distance\"") && call.mText.contains ("holds 300")) << call.mText;
}

namespace
{
std::string caseName (const ::testing::TestParamInfo<DeviceModel>& test)
{
    return getModelDisplayName (test.param).removeCharacters ("-").toStdString();
}
} // namespace

INSTANTIATE_TEST_SUITE_P (EveryModel, EditorPresetFileWindow, ::testing::Values (DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640), caseName);
