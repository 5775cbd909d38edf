/*
 * Checks that a page factory gives null for what was not registered, hands the page its context
 * and lets a later registration win, then that the program's own factory gives the firmware page
 * to exactly three kinds. The fixture supplies a context whose writer and reader callbacks count
 * their calls and return null, so a test can tell building a page from using its devices.
 */
#include "app/PageFactory.h"
#include "support/CentralModelFixture.h"
#include "support/RecordingMessageService.h"
#include "updates/CorvaneUpdateComponent.h"
#include "updates/UpdateSerialComponent.h"

namespace
{
/** A page that keeps the context it was built with. */
struct ContextPage : public juce::Component
{
    explicit ContextPage (const PageContext& context) : mContext (context) {}
    // Has to be a copy: the tests pass the temporary that context() returns, which is gone by the
    // time they look at the page.
    PageContext mContext;
};

class PageFactoryTest : public CentralModelFixture
{
protected:
    PageContext context()
    {
        // The callbacks capture the fixture, so a page must not fetch through its context once the
        // fixture is gone.
        return { model(),
                 [this]
                 { ++mWriterFetches; return nullptr; },
                 [this]
                 { ++mReaderFetches; return nullptr; },
                 mMessages };
    }

    RecordingMessageService mMessages;
    int mWriterFetches = 0;
    int mReaderFetches = 0;
};
} // namespace

TEST_F (PageFactoryTest, BuildsTheRegisteredKindWithItsContext)
{
    PageFactory factory;
    factory.registerPage (MainPage::Setup, [] (const PageContext& c)
                          { return std::make_unique<ContextPage> (c); });

    // Asking for something unregistered is not an error: the answer is null.
    EXPECT_EQ (factory.createPage (MainPage::PelloEditor, context()), nullptr);
    EXPECT_EQ (factory.createSerialForm (context()), nullptr);

    auto page = factory.createPage (MainPage::Setup, context());
    auto* built = dynamic_cast<ContextPage*> (page.get());
    ASSERT_NE (built, nullptr);
    EXPECT_EQ (&built->mContext.getModel(), &model());
    EXPECT_EQ (&built->mContext.getMessages(), &mMessages);

    // The writer and reader are fetched at each use, never kept.
    EXPECT_EQ (mWriterFetches, 0);
    // Two writer fetches against one reader fetch, so swapped callbacks would show in the counts.
    built->mContext.getWriter();
    built->mContext.getWriter();
    built->mContext.getReader();
    EXPECT_EQ (mWriterFetches, 2);
    EXPECT_EQ (mReaderFetches, 1);

    // A later factory for the same kind replaces the first.
    factory.registerPage (MainPage::Setup, [] (const PageContext&)
                          { return std::make_unique<juce::Component>(); });
    EXPECT_EQ (dynamic_cast<ContextPage*> (factory.createPage (MainPage::Setup, context()).get()), nullptr);
}

TEST_F (PageFactoryTest, TheProgramBuildsTheFirmwarePageForItsThreeKindsAndTheSerialForm)
{
    const auto program = PageFactory::withProgramPages();
    EXPECT_NE (dynamic_cast<UpdateSerialComponent*> (program.createSerialForm (context()).get()), nullptr);

    for (int kind = 0; kind < MainPageCount; ++kind)
    {
        const auto page = static_cast<MainPage> (kind);
        const bool firmware = page == MainPage::FirmwareUpdate || page == MainPage::HR310Update || page == MainPage::KS640Update;
        auto built = program.createPage (page, context());
        // Compares both ways: a firmware kind without the page fails, and so does any other kind
        // that gets it.
        EXPECT_EQ (dynamic_cast<CorvaneUpdateComponent*> (built.get()) != nullptr, firmware) << kind;
    }
}
