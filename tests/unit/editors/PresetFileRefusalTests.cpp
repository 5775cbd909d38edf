// The editor pages refuse a preset file chosen in their preset list that holds a number their
// device cannot take or a block cannot hold: every format on each model, the file's own
// number in the message, nothing queued for the device and no file shown as chosen.
#include "device/ParameterStores.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include "support/OutOfRangePresetFiles.h"
#include "support/RecordingMessageService.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>

namespace
{
class PresetFileRefusalTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        model().mPresetTargetIsDevice = false;
    }

    void TearDown() override
    {
        clearParameterStoresForOpening (model().mDeviceModel);
        CentralModelFixture::TearDown();
    }

    std::unique_ptr<EditorPage> makePage (DeviceModel deviceModel)
    {
        model().mDeviceModel = deviceModel;
        clearParameterStoresForOpening (deviceModel);
        const auto context = writerOnlyContext (model(), mWriter, mMessages);

        if (deviceModel == DeviceModel::HR310)
            return std::make_unique<HRComponent> (context);
        if (deviceModel == DeviceModel::KS640)
            return std::make_unique<KS640Component> (context);
        return std::make_unique<PelloComponent> (context);
    }

    IdleWriter mWriter;
    RecordingMessageService mMessages;
};
} // namespace

TEST_F (PresetFileRefusalTest, EveryEditorRefusesAFileWithANumberItsDeviceCannotTakeAndQueuesNothing)
{
    for (const auto deviceModel : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        auto page = makePage (deviceModel);

        for (const auto& preset : OutOfRangePresetFiles::forModel (deviceModel))
        {
            SCOPED_TRACE (juce::String ((int) deviceModel) + " " + preset.mName);
            TemporaryFolder folder;
            model().mPresetFolder = folder.getFolder();
            const auto file = preset.writeInto (folder.getFolder());
            page->refreshPresetList();
            auto& combo = *page->getPresetCombo();
            ASSERT_EQ (combo.getNumItems(), 1);

            mWriter.resetQueue();
            mWriter.clearPendingParameters();
            mMessages.clear();
            combo.setSelectedId (1, juce::sendNotificationSync);

            EXPECT_TRUE (mWriter.queuedNothing());
            EXPECT_EQ (page->getChosenPresetFile(), "");
            EXPECT_EQ (combo.getText(), ""); // nothing was loaded before
            ASSERT_EQ (mMessages.getCalls().size(), 1u);
            EXPECT_EQ (mMessages.getCalls()[0].mTitle, "Preset");
            EXPECT_EQ (mMessages.getCalls()[0].mText, "Cannot load file: " + file.getFullPathName() + "\n" + preset.mProblem);
        }
    }
}
