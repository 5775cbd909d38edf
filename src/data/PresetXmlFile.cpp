// The ".prs" preset file: the block as XML, one element per key with its byte in "value".
#include "PresetBlock.h"
#include "PresetFileReading.h"
#include "PresetKeys.h"
#include "XmlReader.h"

namespace
{
/** Larger than any preset file the program could have written, with every name and path
    character escaped; a larger file is not read as XML. */
constexpr size_t MaxXmlFileSize = (size_t) PresetFileBytes::MaxFileSize;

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

juce::String PresetBlock::toFileText() const
{
    juce::XmlElement root (RootTag);

    for (const auto& key : PresetKeys::Header)
        root.createNewChildElement (key.mName)->setAttribute (ValueAttribute, (int) (juce::int8) getByte (getPosition (0, key.mId, PresetCurrentLayout)));

    auto* instances = root.createNewChildElement (InstancesTag);
    const int count = juce::jmin ((int) mHeader[PresetId::InstanceCount - PresetId::FirstHeaderId], PresetInstanceCount);

    for (int k = 0; k < count; ++k)
    {
        auto* instance = instances->createNewChildElement (InstanceTag);
        instance->setAttribute (IdAttribute, k);

        for (const auto& key : PresetKeys::Instance)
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

    return root.toString();
}

PresetLoadResult PresetBlock::loadFile (const juce::File& file)
{
    PresetFileValues stated;
    return loadFile (file, stated);
}

PresetLoadResult PresetBlock::loadFile (const juce::File& file, PresetFileValues& stated)
{
    if (! file.existsAsFile())
        return {};

    if (! readFile (file, stated))
        return { false, "Cannot read file: " + file.getFullPathName() };

    return { true, {} };
}

bool PresetBlock::readFile (const juce::File& file, PresetFileValues& stated)
{
    const auto extension = file.getFileExtension();

    if (extension == ".preset")
        return importHR310File (file, stated);

    if (extension == ".pks")
        return importKS640File (file, stated);

    if (file.getSize() <= (juce::int64) MaxXmlFileSize)
    {
        PresetFileBytes bytes;

        if (! bytes.read (file, MaxXmlFileSize))
            return false;

        if (auto document = XmlReader::parse (bytes.getData(), { MaxXmlFileSize, XmlReader::DefaultMaxDepth }); document.mRoot != nullptr)
        {
            loadXml (*document.mRoot, stated);
            return true;
        }
    }

    return readLegacyFile (file, stated);
}

void PresetBlock::loadXml (const juce::XmlElement& root, PresetFileValues& stated)
{
    // A number goes into its byte, cut to it; what the file said is kept beside the block.
    // -1 is how the program writes a byte with no value.
    const auto setNumber = [&] (const PresetKey& key, int instance, const juce::XmlElement& element)
    {
        const int position = getPosition (juce::jmax (instance, 0), key.mId, PresetCurrentLayout);
        const auto number = XmlReader::getIntAttribute (element, ValueAttribute);
        setByte (position, lowByte (number));
        stated.add (position, PresetFileValues::signedNumber (number, key.mName, instance, true));
    };

    // Only the keys present change the block: a file may name some of them.
    for (const auto& key : PresetKeys::Header)
        if (auto* element = XmlReader::getFirstChild (root, key.mName))
            setNumber (key, -1, *element);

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

        for (const auto& key : PresetKeys::Instance)
        {
            auto* element = XmlReader::getFirstChild (*instance, key.mName);
            if (element == nullptr)
                continue;

            if (key.mTextLength > 0)
                setInstanceText ((int) id, key.mId, key.mTextLength, element->getStringAttribute (ValueAttribute));
            else
                setNumber (key, (int) id, *element);
        }
    }
}
