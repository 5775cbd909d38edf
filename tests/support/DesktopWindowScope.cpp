/*
 * Installs a stub application factory for the scope's lifetime; JUCE's standalone check tests just
 * the pointer, so returning null is enough.
 */
#include "DesktopWindowScope.h"
#include <dlfcn.h>

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }
} // namespace

DesktopWindowScope::DesktopWindowScope()
    : mPreviousFactory (juce::JUCEApplicationBase::createInstance)
{
    juce::JUCEApplicationBase::createInstance = &noApplication;

    // RTLD_NODELETE keeps each library mapped after a later dlclose.
    for (auto* library : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXrandr.so.2", "libXrender.so.1" })
        dlopen (library, RTLD_NOW | RTLD_NODELETE);
}

DesktopWindowScope::~DesktopWindowScope()
{
    juce::JUCEApplicationBase::createInstance = mPreviousFactory;
}
