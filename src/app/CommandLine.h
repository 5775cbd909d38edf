#pragma once

#include "data/DeviceModel.h"
#include <juce_core/juce_core.h>
#include <vector>

/** What the command line asks for:
        --simulate MODEL[,MODEL...]   run on simulated devices (pello, orlo, hr310, ks640)
        --base-folder DIR             keep Telvo.cfg and the folders under DIR */
struct CommandLineOptions
{
    std::vector<DeviceModel> mSimulatedModels;
    juce::File mBaseFolder; // empty: the user's application data folder
    juce::String mError; // empty when the command line was understood

    bool isValid() const { return mError.isEmpty(); }
};

/** Reads the program's arguments (without the program name). */
CommandLineOptions parseCommandLine (const juce::StringArray& arguments);

/** The usage text shown with a command-line error. */
juce::String getCommandLineUsage();

/** Installs the simulated devices and sets the central model's base folder. Call before
    anything enumerates or builds the central model. */
void applyCommandLine (const CommandLineOptions& options);
