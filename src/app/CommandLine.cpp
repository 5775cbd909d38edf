/*
 * Turns the program's arguments into a CommandLineOptions and then puts those options into effect.
 * Parsing changes nothing outside the returned value and reports trouble through mError, so the
 * caller can check isValid and stop before anything is installed. Applying then sets up the
 * simulated devices, if there are some, and the central model's options and folder chooser.
 */
#include "CommandLine.h"
#include "controls/FolderDialog.h"
#include "device/CentralModel.h"
#include "device/hid/SimulatedHidBackend.h"
#include "device/sim/SimulatedDevice.h"
#include <map>

namespace
{
const char* const SimulateOption = "--simulate";
const char* const BaseFolderOption = "--base-folder";

// Case and surrounding spaces do not matter: " HR310" finds "hr310". An unknown or empty name
// gives None, which the parser reports as an error.
DeviceModel modelFromName (const juce::String& name)
{
    static const std::map<juce::String, DeviceModel> models = {
        { "pello", DeviceModel::Pello },
        { "orlo", DeviceModel::Orlo },
        { "hr310", DeviceModel::HR310 },
        { "ks640", DeviceModel::KS640 },
    };

    const auto found = models.find (name.trim().toLowerCase());
    return found != models.end() ? found->second : DeviceModel::None;
}
} // namespace

juce::String getCommandLineUsage()
{
    return "Usage: Telvo [--simulate MODEL[,MODEL...]] [--base-folder DIR]\n"
           "  MODEL is pello, orlo, hr310 or ks640.";
}

CommandLineOptions parseCommandLine (const juce::StringArray& arguments)
{
    CommandLineOptions options;

    // Checking isValid on each pass ends the loop after the first error, including one found in
    // the inner loop over names, whose break leaves only that loop.
    for (int i = 0; i < arguments.size() && options.isValid(); ++i)
    {
        const auto& argument = arguments[i];
        // An empty next argument counts as no value.
        const bool hasValue = i + 1 < arguments.size() && arguments[i + 1].isNotEmpty();

        if (argument == SimulateOption)
        {
            if (! hasValue)
            {
                options.mError = "--simulate needs a list of models.";
                break;
            }

            // Advancing i consumes the list, so the outer loop does not take it for an option.
            // Repeats are kept: "pello,pello" asks for two devices.
            for (const auto& name : juce::StringArray::fromTokens (arguments[++i], ",", {}))
            {
                const auto model = modelFromName (name);
                if (model == DeviceModel::None)
                {
                    options.mError = "Unknown model \"" + name.trim() + "\".";
                    break;
                }
                options.mSimulatedModels.push_back (model);
            }
        }
        else if (argument == BaseFolderOption)
        {
            if (! hasValue)
            {
                options.mError = "--base-folder needs a folder.";
                break;
            }

            // A relative folder is taken from where the program was started.
            options.mBaseFolder = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
        }
        else if (argument.isNotEmpty())
        {
            // Empty arguments are skipped, any other unrecognised one ends the parsing.
            options.mError = "Unknown argument \"" + argument + "\".";
        }
    }

    return options;
}

void applyCommandLine (const CommandLineOptions& options)
{
    if (! options.mSimulatedModels.empty())
    {
        // The counter for each model starts at 0, so pello, pello, orlo are created with the
        // numbers 0, 1 and 0.
        auto backend = std::make_shared<SimulatedHidBackend>();
        std::map<DeviceModel, int> countPerModel;

        // Two devices of one model get different serials and names.
        for (auto model : options.mSimulatedModels)
            backend->addDevice (SimulatedDevice::create (model, countPerModel[model]++));

        // Installed only when filled, so the first enumeration finds every simulated device.
        HidBackend::install (backend);
    }

    CentralModelOptions modelOptions;
    modelOptions.mBaseFolder = options.mBaseFolder;
    CentralModel::setOptions (modelOptions);
    CentralModel::setFolderChooser (browseForFolder);
}
