// The ".prs" preset file: the block as XML, one element per key with its byte in "value".
#include "AtomicFile.h"
#include "PresetBlock.h"
#include "PresetFileReading.h"
#include "XmlReader.h"

namespace
{
/** Larger than any preset file the program could have written, with every name and path
    character escaped; a larger file is not read as XML. */
constexpr size_t MaxXmlFileSize = (size_t) PresetFileBytes::MaxFileSize;

struct PresetKey
{
    const char* mName;
    int mId;
    int mTextLength; // 0 for a number
};

/** In the order the file lists them. */
constexpr PresetKey HeaderKeys[] = {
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
constexpr PresetKey InstanceKeys[] = {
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

const char* const RootTag = "PRS";
const char* const InstancesTag = "INSTANCES";
const char* const InstanceTag = "INSTANCE";
const char* const ValueAttribute = "value";
const char* const IdAttribute = "ID";

juce::uint8 lowByte (juce::int64 value)
{
    return (juce::uint8) (value & 0xFF);
}
} // namespace

bool PresetBlock::saveFile (const juce::File& file, AtomicFile::Durability durability) const
{
    juce::XmlElement root (RootTag);

    for (const auto& key : HeaderKeys)
        root.createNewChildElement (key.mName)->setAttribute (ValueAttribute, (int) (juce::int8) getByte (getPosition (0, key.mId, PresetCurrentLayout)));

    auto* instances = root.createNewChildElement (InstancesTag);
    const int count = juce::jmin ((int) mHeader[PresetId::InstanceCount - PresetId::FirstHeaderId], PresetInstanceCount);

    for (int k = 0; k < count; ++k)
    {
        auto* instance = instances->createNewChildElement (InstanceTag);
        instance->setAttribute (IdAttribute, k);

        for (const auto& key : InstanceKeys)
        {
            auto* element = instance->createNewChildElement (key.mName);
            const int position = getPosition (k, key.mId, PresetCurrentLayout);

            // The impulse path is written empty: nothing in the program uses it.
            if (key.mId == PresetId::Name)
                element->setAttribute (ValueAttribute, getText (position, key.mTextLength));
            else if (key.mTextLength == 0)
                element->setAttribute (ValueAttribute, (int) (juce::int8) getByte (position));
        }
    }

    return AtomicFile::writeText (file, root.toString(), durability);
}

PresetLoadResult PresetBlock::loadFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    if (! readFile (file))
        return { false, "Cannot read file: " + file.getFullPathName() };

    return { true, {} };
}

bool PresetBlock::readFile (const juce::File& file)
{
    const auto extension = file.getFileExtension();

    if (extension == ".preset")
        return importHR310File (file);

    if (extension == ".pks")
        return importKS640File (file);

    if (file.getSize() <= (juce::int64) MaxXmlFileSize)
    {
        PresetFileBytes bytes;

        if (! bytes.read (file, MaxXmlFileSize))
            return false;

        if (auto document = XmlReader::parse (bytes.getData(), { MaxXmlFileSize, XmlReader::DefaultMaxDepth }); document.mRoot != nullptr)
        {
            loadXml (*document.mRoot);
            return true;
        }
    }

    return readLegacyFile (file);
}

void PresetBlock::loadXml (const juce::XmlElement& root)
{
    // Only the keys present change the block: a file may name some of them.
    for (const auto& key : HeaderKeys)
        if (auto* element = XmlReader::getFirstChild (root, key.mName))
            setByte (getPosition (0, key.mId, PresetCurrentLayout), lowByte (XmlReader::getIntAttribute (*element, ValueAttribute)));

    mProduct = mHeader[PresetId::Product - PresetId::FirstHeaderId];
    mLayoutVersion = mHeader[PresetId::Version - PresetId::FirstHeaderId];

    auto* instances = XmlReader::getFirstChild (root, InstancesTag);
    if (instances == nullptr)
        return;

    // Every child element is an instance, whatever its tag; ids the block has no room for are
    // ignored.
    for (auto* instance : instances->getChildIterator())
    {
        if (instance->isTextElement())
            continue;

        const auto id = XmlReader::getIntAttribute (*instance, IdAttribute);
        if (id < 0 || id >= PresetInstanceCount)
            continue;

        for (const auto& key : InstanceKeys)
        {
            auto* element = XmlReader::getFirstChild (*instance, key.mName);
            if (element == nullptr)
                continue;

            if (key.mTextLength > 0)
                setInstanceText ((int) id, key.mId, key.mTextLength, element->getStringAttribute (ValueAttribute));
            else
                setInstanceByte ((int) id, key.mId, lowByte (XmlReader::getIntAttribute (*element, ValueAttribute)));
        }
    }
}
