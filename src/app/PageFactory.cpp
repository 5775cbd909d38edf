#include "PageFactory.h"
#include "updates/CorvaneUpdateComponent.h"

namespace PageFactory
{
std::unique_ptr<juce::Component> createPage (MainPage page)
{
    switch (page)
    {
        case MainPage::FirmwareUpdate:
        case MainPage::HR310Update:
        case MainPage::KS640Update:
            return std::make_unique<CorvaneUpdateComponent>();

        // The editors, librarians and set-up page are added here as they are built.
        case MainPage::None:
        case MainPage::PelloEditor:
        case MainPage::PelloImpulses:
        case MainPage::PelloPresets:
        case MainPage::Setup:
        case MainPage::HR310Impulses:
        case MainPage::HR310Presets:
        case MainPage::HR310Editor:
        case MainPage::KS640Impulses:
        case MainPage::KS640Presets:
        case MainPage::KS640Editor:
            break;
    }

    return nullptr;
}

std::unique_ptr<juce::Component> createSerialForm()
{
    return nullptr;
}
} // namespace PageFactory
