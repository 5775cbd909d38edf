#include "app/CorvaneTelvoApplication.h"
#include "app/QuitSignals.h"

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new CorvaneTelvoApplication();
}

int main (int argc, char* argv[])
{
    // Before any thread starts, so that every thread inherits it: only the quit signal
    // watcher takes these signals.
    QuitSignals::blockInThisThread();

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
