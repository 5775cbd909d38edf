// The steps of the preset pages' gestures, from the examples of the device list's behaviour.
#include "librarians/PresetSteps.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
// The part of an operation that the tables below compare; the file and the state are checked apart
// from it.
struct Step
{
    int mKind, mSlot, mSecondSlot;
    bool operator== (const Step& other) const
    {
        return mKind == other.mKind && mSlot == other.mSlot && mSecondSlot == other.mSecondSlot;
    }
};

// Lets a failed comparison print its steps as kind, target and source.
std::ostream& operator<< (std::ostream& out, const Step& step)
{
    return out << "{" << step.mKind << ", " << step.mSlot << " <- " << step.mSecondSlot << "}";
}

std::vector<Step> stepsOf (const juce::Array<TransferOperation>& operations)
{
    std::vector<Step> steps;
    for (const auto& step : operations)
        steps.push_back ({ step.mKind, step.mSlot, step.mSecondSlot });
    return steps;
}

constexpr int move = (int) PresetStepKind::Move;
constexpr int copy = (int) PresetStepKind::Copy;
} // namespace

// A move shifts the slots between source and target. With 2 and 3 dropped at row 7, moving 3 to 6
// leaves 2 where it is, and moving 2 to 5 then puts it just before. Copies start from the end that
// lies towards the target, so a slot that is both source and target is read before it is
// overwritten.
TEST (PresetSteps, MovesAndCopiesGoInTheOrderThatKeepsEveryPresetWhereItIsMeant)
{
    struct Case
    {
        bool mCopy;
        juce::Array<int> mSlots;
        int mDropRow;
        std::vector<Step> mExpected; // {kind, target, source}
    };

    const Case cases[] = {
        // Slots 2 and 3 dropped between rows 6 and 7: 3 to 6, then 2 to 5.
        { false, { 2, 3 }, 7, { { move, 6, 3 }, { move, 5, 2 } } },
        // Slots 5 and 6 dropped between rows 1 and 2: 5 to 2, then 6 to 3.
        { false, { 5, 6 }, 2, { { move, 2, 5 }, { move, 3, 6 } } },
        { false, { 4 }, 4, { { move, 4, 4 } } },
        // Slots 2, 3 and 4 over row 10: from the last; 10, 11 and 12 over row 2: from the first.
        { true, { 2, 3, 4 }, 10, { { copy, 12, 4 }, { copy, 11, 3 }, { copy, 10, 2 } } },
        { true, { 10, 11, 12 }, 2, { { copy, 2, 10 }, { copy, 3, 11 }, { copy, 4, 12 } } },
        { true, {}, 3, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mDropRow);
        const auto steps = c.mCopy ? PresetSteps::copies (c.mSlots, c.mDropRow) : PresetSteps::moves (c.mSlots, c.mDropRow);
        EXPECT_EQ (stepsOf (steps), c.mExpected);
        for (const auto& step : steps)
            EXPECT_EQ (step.mState, TransferState::New);
    }
}

TEST (PresetSteps, BackupRunSavesAllThenLoadsTheFactoryFilesAndResetsTheRest)
{
    // No file, a few, one for each slot, and one too many, which is left out.
    for (int fileCount : { 0, 3, 100, 101 })
    {
        SCOPED_TRACE (fileCount);
        juce::Array<juce::File> files;
        for (int i = 0; i < fileCount; ++i)
            files.add (juce::File ("/factory/Preset " + juce::String (i) + ".prs"));

        const auto steps = PresetSteps::backupRun (files);
        const int loaded = juce::jmin (100, fileCount);
        // With 3 files: 100 saves, 3 loads, 1 end of run and 97 resets, 201 steps in all.
        ASSERT_EQ (steps.size(), 100 + loaded + 1 + (100 - loaded));

        int index = 0;
        // A save names its device slot as the source, in mSecondSlot; loads and resets use mSlot.
        for (int slot = 0; slot < 100; ++slot, ++index)
            EXPECT_EQ (stepsOf ({ steps[index] }), (std::vector<Step> { { (int) PresetStepKind::Save, 0, slot } }));
        for (int slot = 0; slot < loaded; ++slot, ++index)
        {
            EXPECT_EQ (steps[index].mKind, (int) PresetStepKind::Load);
            EXPECT_EQ (steps[index].mSlot, slot);
            EXPECT_EQ (steps[index].mFile, files[slot]);
        }
        EXPECT_EQ (steps[index].mKind, (int) PresetStepKind::EndOfRun);
        // The end-of-run step carries the number of files loaded, which is also the first slot to
        // reset.
        EXPECT_EQ (steps[index++].mSlot, loaded);
        for (int slot = loaded; slot < 100; ++slot, ++index)
            EXPECT_EQ (stepsOf ({ steps[index] }), (std::vector<Step> { { (int) PresetStepKind::Reset, slot, 0 } }));
        EXPECT_TRUE (PresetSteps::startsWithSave (steps));
    }
}
