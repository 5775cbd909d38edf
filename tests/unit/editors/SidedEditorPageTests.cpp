// What the HR-310 and KS-640 pages share: a switch's position shows at once wherever the page
// paints it, whether the user or the device moved it.
#include "device/ParameterStores.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "support/CentralModelFixture.h"
#include "support/IdleWriter.h"
#include "support/RecordingMessageService.h"
#include "support/RepaintRecorder.h"
#include "support/WriterOnlyContext.h"
#include <gtest/gtest.h>

namespace
{
// Holds one writer for the whole test, while the pages belong to the test body and are gone before
// the writer is.
class SidedEditorPageTest : public CentralModelFixture
{
protected:
    void TearDown() override
    {
        clearParameterStoresForOpening (DeviceModel::None);
        CentralModelFixture::TearDown();
    }

    std::unique_ptr<SidedEditorPage> makePage (DeviceModel deviceModel)
    {
        model().mDeviceModel = deviceModel;
        clearParameterStoresForOpening (deviceModel);
        // The writer is shared by all pages of a test, so values left from an earlier pass are
        // dropped before the next page is built.
        mWriter.clearPendingParameters();
        const auto context = writerOnlyContext (model(), mWriter, mMessages);
        if (deviceModel == DeviceModel::HR310)
            return std::make_unique<HRComponent> (context);
        return std::make_unique<KS640Component> (context);
    }

    IdleWriter mWriter;
    RecordingMessageService mMessages;
};

juce::Image snapshot (juce::Component& page)
{
    // At scale 1 one image pixel is one page pixel, so differences can be compared directly with
    // repainted areas.
    return page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
}

/** The pixels that differ between two pictures of one page. */
juce::RectangleList<int> changedPixels (const juce::Image& before, const juce::Image& after)
{
    // Both pictures must have the same size, as the loops follow the first one's bounds.
    juce::RectangleList<int> changed;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                changed.add ({ x, y, 1, 1 });
    // Merges neighbouring pixels into larger rectangles, which leaves far fewer areas to check.
    changed.consolidate();
    return changed;
}
} // namespace

TEST_F (SidedEditorPageTest, WhatShowsALeversPositionFollowsAClickAndTheDeviceAtOnce)
{
    struct Lever
    {
        DeviceModel mModel;
        int mRow;
        const char* mName;
    };
    enum class Way
    {
        Click,
        Device
    };

    for (const auto& lever : { Lever { DeviceModel::HR310, 39, "HR-310 character" },
                               Lever { DeviceModel::HR310, 7, "HR-310 front/back" },
                               Lever { DeviceModel::KS640, 6, "KS-640 character" },
                               Lever { DeviceModel::KS640, 13, "KS-640 front/back" } })
        for (const auto way : { Way::Click, Way::Device })
        {
            SCOPED_TRACE (juce::String (lever.mName) + (way == Way::Click ? ", click" : ", device"));
            auto page = makePage (lever.mModel);
            gParameters[lever.mRow] = 0;
            // Lets the page settle at position 0, so that these refreshes end up in the first
            // picture and not in the difference.
            for (int tick = 0; tick < 2; ++tick)
                page->timerCallback (SidedEditorPage::RefreshTimer);

            auto* toggle = page->getToggle (lever.mRow);
            ASSERT_NE (toggle, nullptr);
            ASSERT_FALSE (toggle->getToggleState());
            const auto before = snapshot (*page);

            // Attached after the first picture, so only repaints caused by the move are recorded.
            auto& recorder = RepaintRecorder::attachTo (*page);
            if (way == Way::Click)
            {
                // As the toolkit clicks a toggle: its state, then its listeners.
                toggle->setToggleState (true, juce::sendNotificationSync);
                // Only the click has to reach the writer; the other way starts from the store.
                EXPECT_EQ (mWriter.pending (lever.mRow), 1);
            }
            else
            {
                gParameters[lever.mRow] = 1;
                // For the device, at once means within this single tick.
                page->timerCallback (SidedEditorPage::RefreshTimer);
                EXPECT_TRUE (toggle->getToggleState());
            }

            juce::RectangleList<int> repainted;
            for (const auto& area : recorder.takeAreas())
                repainted.add (area);
            // The page owns its cached image and deletes the one replaced here, so the areas are
            // taken beforehand and the recorder isn't used again.
            page->setCachedComponentImage (nullptr);

            const auto changed = changedPixels (before, snapshot (*page));
            // Without this check, a lever that changed nothing on the page would pass the loop
            // below unnoticed.
            EXPECT_FALSE (changed.isEmpty());
            // A changed area may be covered by several repaints together. One that isn't covered
            // would keep its old look on screen, although a full snapshot shows it correctly.
            for (const auto& area : changed)
                EXPECT_TRUE (repainted.containsRectangle (area)) << "stays as it was: " << area.toString();
        }
}
