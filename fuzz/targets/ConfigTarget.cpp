// Telvo.cfg as the central model reads it when it is built, and writes it when it ends.
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"
#include "device/CentralModel.h"

namespace
{
/** What the central model takes from Telvo.cfg. */
struct Settings
{
    juce::String mPresetFolder, mFactoryImpulseFolder, mUserImpulseFolder;
    bool mAdvancedMode = false;
    bool mUpdateAlert = true;

    bool operator== (const Settings& other) const
    {
        return mPresetFolder == other.mPresetFolder && mFactoryImpulseFolder == other.mFactoryImpulseFolder
               && mUserImpulseFolder == other.mUserImpulseFolder && mAdvancedMode == other.mAdvancedMode
               && mUpdateAlert == other.mUpdateAlert;
    }
};

Settings settingsOf (const CentralModel& central)
{
    return { central.mPresetFolder.getFullPathName(),
             central.mFactoryImpulseFolder.getFullPathName(),
             central.mUserImpulseFolder.getFullPathName(),
             central.mAdvancedMode.load(),
             central.mUpdateAlert.load() };
}
} // namespace

void FuzzTargets::config (const uint8_t* data, size_t size)
{
    const auto base = FuzzEnvironment::freshFolder ("config");
    FuzzEnvironment::check (FuzzEnvironment::writeFile (base.getChildFile ("Telvo.cfg"), data, size), "the scratch folder takes the input");

    // Each central model ends with the quit flag set: cleared for whoever comes next.
    Settings first;
    {
        CentralModel central ({ base, false });

        // A serial's flag, kept as an element of the file.
        const juce::String serial ("HR3101001");
        central.getConfigFlag (serial);
        central.setConfigFlag (serial);
        FuzzEnvironment::check (central.getConfigFlag (serial) == 1, "a flag set in Telvo.cfg reads back");

        first = settingsOf (central);
    }
    CentralModel::resetForTests();

    {
        const CentralModel again ({ base, false });
        FuzzEnvironment::check (settingsOf (again) == first, "Telvo.cfg as saved reads back the same settings");
    }
    CentralModel::resetForTests();
}
