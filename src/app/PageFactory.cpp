#include "PageFactory.h"

namespace PageFactory
{
std::unique_ptr<juce::Component> createPage (MainPage page)
{
    // The editors, librarians, set-up and firmware pages are added here as they are built.
    juce::ignoreUnused (page);
    return nullptr;
}

std::unique_ptr<juce::Component> createSerialForm()
{
    return nullptr;
}
} // namespace PageFactory
