/*
 * Ties each target's name to its entry function in one table, which the corpus test walks whole
 * and a fuzzer searches for the single name it was built with.
 */
#include "FuzzTargets.h"
#include <cstring>

const std::vector<FuzzTargets::Target>& FuzzTargets::all()
{
    // The ".prs" reader has two targets: both read ".prs" files, with XML and binary seeds.
    static const std::vector<Target> targets {
        { "config", config },
        { "preset_xml", presetFile },
        { "preset_legacy", presetFile },
        { "preset_hr310", presetHR310 },
        { "preset_ks640", presetKS640 },
        { "firmware", firmware },
        { "reports", reports },
        { "serial_log", serialLog },
        { "product_list", productList },
        { "recording_wav", recordingWav },
        { "recording_aiff", recordingAiff },
        { "user_impulse", userImpulse },
        { "cabinet_file", cabinetFile },
    };
    return targets;
}

// The result points into the static table, which never changes once built, so a caller may keep
// it. Names must match exactly, case included.
const FuzzTargets::Target* FuzzTargets::find (const char* name)
{
    for (const auto& target : all())
        if (std::strcmp (target.mName, name) == 0)
            return &target;

    return nullptr;
}
