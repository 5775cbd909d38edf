#include "CorvaneTelvoApplication.h"
#include "AppInfo.h"
#include "CommandLine.h"
#include "MainComponent.h"
#include "ShutDown.h"
#include "TelvoWindow.h"
#include "controls/EmbeddedImageLoading.h"
#include <iostream>

namespace
{
constexpr int CommandLineErrorCode = 2;

void requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
} // namespace

CorvaneTelvoApplication::CorvaneTelvoApplication() = default;

CorvaneTelvoApplication::~CorvaneTelvoApplication() = default;

const juce::String CorvaneTelvoApplication::getApplicationName()
{
    return ApplicationName;
}

const juce::String CorvaneTelvoApplication::getApplicationVersion()
{
    return ApplicationVersion;
}

void CorvaneTelvoApplication::initialise (const juce::String&)
{
    const auto options = parseCommandLine (getCommandLineParameterArray());
    if (! options.isValid())
    {
        std::cerr << options.mError << "\n"
                  << getCommandLineUsage() << std::endl;
        setApplicationReturnValue (CommandLineErrorCode);
        quit();
        return;
    }

    applyCommandLine (options);
    juce::LookAndFeel::setDefaultLookAndFeel (&mLookAndFeel);

    mQuitSignals = std::make_unique<QuitSignals> (requestQuit);

    mWindow = nullptr;
    mWindow = std::make_unique<TelvoWindow> (requestQuit);
}

void CorvaneTelvoApplication::systemRequestedQuit()
{
    // The shut-down itself runs in shutdown(), once the loop has ended.
    quit();
}

void CorvaneTelvoApplication::shutdown()
{
    // The toolkit calls this once its loop has ended, whichever way the quit was asked for,
    // so the shut-down runs here for every path.
    shutDownTelvo (mWindow != nullptr ? mWindow->getMainComponent() : nullptr);
    mWindow = nullptr;
    mQuitSignals = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // Freed before the toolkit counts its objects at exit.
    releaseDecodedPictures();
}
