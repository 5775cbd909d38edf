/*
 * Checks what happens when the user picks a folder for impulses or presets, with a test function
 * in place of the folder dialog. The fixture's chooser records the title and start folder it is
 * given and returns mAnswer, so a test sets mAnswer, calls chooseFolder, and then compares the
 * model's field with the path saved in Telvo.cfg.
 */
#include "support/CentralModelFixture.h"
#include "support/FileWrites.h"

namespace
{
/** A central model whose folder chooser answers from the test and notes what it was asked. */
class FolderChoiceTest : public CentralModelFixture
{
protected:
    void SetUp() override
    {
        CentralModelFixture::SetUp();
        CentralModel::setFolderChooser ([this] (const juce::String& title, const juce::File& current)
                                        {
                                              mTitles.add (title);
                                              mStartFolders.push_back (current);
                                              return mAnswer; });
    }

    void TearDown() override
    {
        // The chooser holds this fixture's address, so it must be gone before the fixture is.
        CentralModel::setFolderChooser (nullptr);
        CentralModelFixture::TearDown();
    }

    /** The path Telvo.cfg holds for tag, once the saves made so far are written. */
    juce::String savedPath (const char* tag)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE (filesWritten (model()));
        auto xml = juce::parseXML (baseFolder().getChildFile ("Telvo.cfg"));
        auto* element = xml != nullptr ? xml->getChildByName (tag) : nullptr;
        return element != nullptr ? element->getStringAttribute ("Path") : juce::String();
    }

    juce::File mAnswer;
    juce::StringArray mTitles;
    std::vector<juce::File> mStartFolders;
};
} // namespace

TEST_F (FolderChoiceTest, EachChoiceAsksWithItsTitleAndSavesThePickedFolder)
{
    struct Case
    {
        FolderChoice mChoice;
        // A pointer to member lets one loop read and check a different folder field of the same
        // model in each case.
        juce::File CentralModel::*mFolder;
        const char* mTag;
        const char* mTitle;
    };

    const Case cases[] = {
        { FolderChoice::FactoryImpulses, &CentralModel::mFactoryImpulseFolder, "FactoryImpulses", "Select factory impulses directory" },
        { FolderChoice::UserImpulses, &CentralModel::mUserImpulseFolder, "UserImpulses", "Select the folder" },
        { FolderChoice::Presets, &CentralModel::mPresetFolder, "PresetFolder", "Select the folder" },
    };

    auto& central = model();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mTag);
        // Noted before the choice, because the dialog has to open at the folder in use until then.
        const auto before = central.*c.mFolder;
        mAnswer = baseFolder().getChildFile (juce::String ("Picked ") + c.mTag);
        ASSERT_TRUE (mAnswer.createDirectory());
        mTitles.clear();
        mStartFolders.clear();

        central.chooseFolder (c.mChoice);

        EXPECT_EQ (mTitles, juce::StringArray (c.mTitle));
        ASSERT_EQ (mStartFolders.size(), 1u);
        EXPECT_EQ (mStartFolders[0], before);
        EXPECT_EQ (central.*c.mFolder, mAnswer);
        EXPECT_EQ (savedPath (c.mTag), mAnswer.getFullPathName());
    }
}

TEST_F (FolderChoiceTest, CancelKeepsTheFolder)
{
    auto& central = model();
    const auto before = central.mPresetFolder;
    // An empty File stands for a cancelled dialog.
    mAnswer = juce::File();

    central.chooseFolder (FolderChoice::Presets);

    EXPECT_EQ (mTitles.size(), 1);
    EXPECT_EQ (central.mPresetFolder, before);
    EXPECT_EQ (savedPath ("PresetFolder"), before.getFullPathName());
}
