#pragma once

#include "PresetBlock.h"

/** One element of the ".prs" file: its tag, the preset parameter id of its first byte, and the
    length of its text (0 for a number). */
struct PresetKey
{
    const char* mName;
    int mId;
    int mTextLength;
};

/** The keys of the ".prs" file, which also name the bytes of the other preset formats. */
namespace PresetKeys
{
/** In the order the file lists them. */
inline constexpr PresetKey Header[] = {
    { "PRS_PRODUCT", PresetId::Product, 0 },
    { "PRS_VERSION", PresetId::Version, 0 },
    { "PRS_HR310_MIX", PresetId::HR310Mix, 0 },
    { "PRS_ROUTING", PresetId::Routing, 0 },
    { "PRS_GLOBAL_LEVEL_IN", PresetId::GlobalLevelIn, 0 },
    { "PRS_GLOBAL_LEVEL_OUT", PresetId::GlobalLevelOut, 0 },
    { "PRS_NB_INST", PresetId::InstanceCount, 0 },
    { "PRS_LINK_PAMP", PresetId::PowerAmpLink, 0 },
    { "PRS_VER_SOFT_MAJ", PresetId::SoftwareMajor, 0 },
    { "PRS_VER_SOFT_INT", PresetId::SoftwareIntermediate, 0 },
    { "PRS_VER_SOFT_MIN", PresetId::SoftwareMinor, 0 },
    { "PRS_VER_HARD_MAJ", PresetId::HardwareMajor, 0 },
    { "PRS_VER_HARD_MIN", PresetId::HardwareMinor, 0 },
};

/** In the order of the instance bytes. */
inline constexpr PresetKey Instance[] = {
    { "PRS_AMP_BYPASS", PresetId::AmpBypass, 0 },
    { "PRS_AMP_MODEL", PresetId::AmpModel, 0 },
    { "PRS_AMP_GAIN", PresetId::AmpGain, 0 },
    { "PRS_AMP_PRESENCE", PresetId::AmpPresence, 0 },
    { "PRS_AMP_DEPTH", PresetId::AmpDepth, 0 },
    { "PRS_AMP_CHARACTER", PresetId::AmpCharacter, 0 },
    { "PRS_NOM_MESURE", PresetId::Name, PresetNameLength },
    { "PRS_MODESIMU", PresetId::SimulationMode, 0 },
    { "PRS_MIC", PresetId::Microphone, 0 },
    { "PRS_DISTANCE", PresetId::Distance, 0 },
    { "PRS_CENTER", PresetId::Center, 0 },
    { "PRS_FRONTBACK", PresetId::FrontBack, 0 },
    { "PRS_SELVO", PresetId::Selvo, 0 },
    { "PRS_OVERLOAD", PresetId::Overload, 0 },
    { "PRS_DRYWET", PresetId::DryWet, 0 },
    { "PRS_LOWCUT_BYPASS", PresetId::LowCutBypass, 0 },
    { "PRS_LOWCUT_FREQ", PresetId::LowCutFreq, 0 },
    { "PRS_EQ_BYPASS", PresetId::EqBypass, 0 },
    { "PRS_EQ_MODE", PresetId::EqMode, 0 },
    { "PRS_EQ_F0", PresetId::EqGain1, 0 },
    { "PRS_EQ_F1", PresetId::EqGain2, 0 },
    { "PRS_EQ_F2", PresetId::EqGain3, 0 },
    { "PRS_EQ_F3", PresetId::EqGain4, 0 },
    { "PRS_EQ_F4", PresetId::EqGain5, 0 },
    { "PRS_EXCITER_BYPASS", PresetId::ExciterBypass, 0 },
    { "PRS_EXCITER_GAIN", PresetId::ExciterGain, 0 },
    { "PRS_EXCITER_FREQ", PresetId::ExciterFreq, 0 },
    { "PRS_COMP_BYPASS", PresetId::CompBypass, 0 },
    { "PRS_COMP_THRESHOLD", PresetId::CompThreshold, 0 },
    { "PRS_COMP_RATIO", PresetId::CompRatio, 0 },
    { "PRS_COMP_ATTACK", PresetId::CompAttack, 0 },
    { "PRS_COMP_RELEASE", PresetId::CompRelease, 0 },
    { "PRS_COMP_MAKEUP", PresetId::CompMakeUp, 0 },
    { "PRS_SPATIAL_BYPASS", PresetId::SpatialBypass, 0 },
    { "PRS_GAIN_VOL", PresetId::GainVolume, 0 },
    { "PRS_LEVEL_OUT_L", PresetId::LevelOutLeft, 0 },
    { "PRS_LEVEL_OUT_R_BAL", PresetId::LevelOutRightBalance, 0 },
    { "PRS_SIMU_BYPASS", PresetId::SimulationBypass, 0 },
    { "PRS_FX_BYPASS", PresetId::FxBypass, 0 },
    { "PRS_MUTE_CHANNEL", PresetId::MuteChannel, 0 },
    { "PRS_SOLO", PresetId::Solo, 0 },
    { "PRS_LINK", PresetId::Link, 0 },
    { "PRS_ON", PresetId::On, 0 },
    { "PRS_IMPULSE_PATH", PresetId::ImpulsePath, PresetImpulsePathLength },
};

/** The key of a number's id, or an empty text for an id no key names. */
const char* nameOf (int id);
} // namespace PresetKeys
