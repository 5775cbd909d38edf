/*
 * Maps each page kind to a function that builds its component, so the caller needs none of the
 * page classes. withProgramPages fills the table once, and createPage looks a kind up and passes
 * the context on to its creator. The serial form has a slot of its own because it is not a
 * MainPage.
 */
#include "PageFactory.h"
#include "editors/HRComponent.h"
#include "editors/KS640Component.h"
#include "editors/PelloComponent.h"
#include "editors/SetupComponent.h"
#include "librarians/PresetsManager.h"
#include "librarians/PresetsManagerHR.h"
#include "librarians/ImpulsesManager.h"
#include "librarians/ImpulsesManagerHR310.h"
#include "updates/CorvaneUpdateComponent.h"
#include "updates/UpdateSerialComponent.h"

namespace
{
// Page must derive from juce::Component and be constructible from a PageContext; the new object is
// handed over as a pointer to the base class.
template <typename Page>
PageFactory::Creator creatorOf()
{
    return [] (const PageContext& context)
    { return std::make_unique<Page> (context); };
}
} // namespace

// Registering a kind a second time replaces its creator.
void PageFactory::registerPage (MainPage kind, Creator creator)
{
    mPages[kind] = std::move (creator);
}

void PageFactory::registerSerialForm (Creator creator)
{
    mSerialForm = std::move (creator);
}

std::unique_ptr<juce::Component> PageFactory::createPage (MainPage kind, const PageContext& context) const
{
    const auto found = mPages.find (kind);
    // Both an unregistered kind and an empty creator give null, so callers must be ready for no
    // page. MainPage::None is such a kind in the program's table.
    return found != mPages.end() && found->second ? found->second (context) : nullptr;
}

std::unique_ptr<juce::Component> PageFactory::createSerialForm (const PageContext& context) const
{
    return mSerialForm ? mSerialForm (context) : nullptr;
}

PageFactory PageFactory::withProgramPages()
{
    // The editors and librarians are registered here as they are built.
    PageFactory factory;
    factory.registerPage (MainPage::Setup, creatorOf<SetupComponent>());
    factory.registerPage (MainPage::PelloEditor, creatorOf<PelloComponent>());
    // One class serves several kinds here and in the loops below; each kind still needs its own
    // entry, because createPage has no fallback from one to another.
    for (auto kind : { MainPage::FirmwareUpdate, MainPage::HR310Update, MainPage::KS640Update })
        factory.registerPage (kind, creatorOf<CorvaneUpdateComponent>());
    factory.registerPage (MainPage::PelloImpulses, creatorOf<ImpulsesManager>());
    for (auto kind : { MainPage::HR310Impulses, MainPage::KS640Impulses })
        factory.registerPage (kind, creatorOf<ImpulsesManagerHR310>());
    factory.registerSerialForm (creatorOf<UpdateSerialComponent>());
    factory.registerPage (MainPage::PelloPresets, creatorOf<PresetsManager>());
    for (auto kind : { MainPage::HR310Presets, MainPage::KS640Presets })
        factory.registerPage (kind, creatorOf<PresetsManagerHR>());
    factory.registerPage (MainPage::HR310Editor, creatorOf<HRComponent>());
    factory.registerPage (MainPage::KS640Editor, creatorOf<KS640Component>());
    return factory;
}
