/*
 * Keeps a preset as one run of bytes, a 13-byte header and then 100 instances of 1,322 bytes, and
 * turns parameter ids into positions in it. Reading by id follows mLayoutVersion, writing by id
 * uses the current layout, and both end in getByte() and setByte(), which tolerate the -1 that
 * getPosition() returns for an id without a place. Parameter bytes are read as signed, so a byte
 * from 128 up counts as no value and getValue() answers with the default.
 */
#include "PresetBlock.h"
#include "ModelProfile.h"

namespace
{
constexpr juce::uint8 NoValue = 0xFF;
constexpr int CurrentHeaderOffset = 3; // id -3 is block byte 0
constexpr int LegacyHeaderOffset = 1; // layouts 1 to 3 lack the version and routing bytes
constexpr int FirstLongNameLayout = 2; // layout 1 keeps 32 name characters
constexpr int LegacyNameLength = 32;
constexpr int NotReported = 255;
constexpr juce::uint8 SoftwareVersion[] = { 2, 0, 5 };

/** (int) value as the block stores it: truncated, kept inside int; NaN is no value. */
int truncateToInt (double value)
{
    // NaN has to be caught before the cast, which is undefined for it; the -1 ends up as byte
    // 0xFF, the mark for no value.
    if (std::isnan (value))
        return -1;

    // Casting a double outside the range of int is undefined as well, hence the limits.
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), value);
}

juce::uint8 toByte (int value)
{
    return (juce::uint8) (value & 0xFF);
}
} // namespace

int presetProductFor (DeviceModel model)
{
    return getModelProfile (model).mPresetProduct;
}

PresetBlock::PresetBlock()
{
    mHeader.fill ((juce::int8) NoValue);

    for (auto& instance : mInstances)
        instance.mBytes.fill (NoValue);

    mHeader[PresetId::Version + CurrentHeaderOffset] = PresetCurrentLayout;
}

void PresetBlock::reset (DeviceModel model, int firmwareMajor, int firmwareMinor)
{
    mResetFlag = 1;
    mHeader.fill ((juce::int8) NoValue);

    for (auto& instance : mInstances)
        instance.mBytes.fill (NoValue);

    setByte (PresetId::Product + CurrentHeaderOffset, toByte (presetProductFor (model)));
    // Read back from the signed header byte, so the -1 of a model without a product is stored as
    // 0xFF and returns as -1.
    mProduct = mHeader[PresetId::Product + CurrentHeaderOffset];

    setByte (PresetId::Version + CurrentHeaderOffset, PresetCurrentLayout);
    mLayoutVersion = PresetCurrentLayout;

    // The three version ids are consecutive, 5 to 7, and land in header bytes 8 to 10.
    for (int i = 0; i < 3; ++i)
        setByte (PresetId::SoftwareMajor + i + CurrentHeaderOffset, SoftwareVersion[i]);

    setByte (PresetId::HardwareMajor + CurrentHeaderOffset, toByte (firmwareMajor));
    setByte (PresetId::HardwareMinor + CurrentHeaderOffset, toByte (firmwareMinor));
}

// The scale of the two normalised accessors. An id that is not listed counts as a switch with
// maximum 1, which makes its normalised and its stored value the same number.
int PresetBlock::getMaximum (int id)
{
    switch (id)
    {
        case PresetId::GlobalLevelIn:
        case PresetId::GlobalLevelOut:
            return 120;
        case PresetId::AmpModel:
        case PresetId::Microphone:
            return 8;
        case PresetId::AmpGain:
            return 30;
        case PresetId::AmpPresence:
        case PresetId::AmpDepth:
        case PresetId::Distance:
        case PresetId::Center:
        case PresetId::Selvo:
        case PresetId::Overload:
        case PresetId::DryWet:
        case PresetId::LowCutFreq:
        case PresetId::ExciterGain:
        case PresetId::ExciterFreq:
        case PresetId::CompRatio:
        case PresetId::CompAttack:
        case PresetId::CompRelease:
        case PresetId::LevelOutRightBalance:
            return 127;
        case PresetId::EqGain1:
        case PresetId::EqGain2:
        case PresetId::EqGain3:
        case PresetId::EqGain4:
        case PresetId::EqGain5:
            return 40;
        case PresetId::CompThreshold:
        case PresetId::CompMakeUp:
            return 63;
        case PresetId::LevelOutLeft:
            return 107;
        default:
            return 1;
    }
}

// What getValue() returns for a byte that holds no value; ids that are not listed give 0.
float PresetBlock::getDefaultValue (int id)
{
    switch (id)
    {
        case PresetId::AmpModel:
            return 5.0f;
        case PresetId::AmpPresence:
        case PresetId::AmpDepth:
            return 64.0f;
        case PresetId::AmpCharacter:
        case PresetId::LowCutBypass:
        case PresetId::EqMode:
        case PresetId::ExciterBypass:
        case PresetId::CompBypass:
        case PresetId::FxBypass:
            return 1.0f;
        case PresetId::Microphone:
            return 6.0f;
        case PresetId::Overload:
        case PresetId::ExciterGain:
            return 25.0f;
        case PresetId::DryWet:
            return 127.0f;
        case PresetId::LowCutFreq:
            return 78.0f;
        case PresetId::EqGain1:
        case PresetId::EqGain2:
        case PresetId::EqGain3:
        case PresetId::EqGain4:
        case PresetId::EqGain5:
            return 20.0f;
        case PresetId::ExciterFreq:
        case PresetId::CompRatio:
            return 30.0f;
        case PresetId::CompAttack:
            return 57.0f;
        case PresetId::CompRelease:
            return 40.0f;
        case PresetId::GainVolume:
        case PresetId::LevelOutLeft:
            return 95.0f;
        default:
            return 0.0f;
    }
}

// Example: id 10 of instance 1 is at 1322 + 10 + 3 = 1335 in the current layout, the first byte
// after the header and instance 0, and at 1333 in layouts 1 to 3.
int PresetBlock::getPosition (int instance, int id, int layout)
{
    if (instance < 0 || instance >= PresetInstanceCount || id < PresetId::FirstHeaderId || id > PresetId::LastInstanceId)
        return -1;

    const int position = PresetInstanceSize * instance + id
                         + (layout < PresetCurrentLayout ? LegacyHeaderOffset : CurrentHeaderOffset);

    // In layouts 1 to 3 the ids -3 and -2 of instance 0 come out at -2 and -1, before the block,
    // so they have no position there.
    return (position >= 0 && position < PresetBlockSize) ? position : -1;
}

juce::uint8 PresetBlock::getByte (int position) const
{
    if (position < 0 || position >= PresetBlockSize)
        return NoValue;

    if (position < PresetHeaderSize)
        return (juce::uint8) mHeader[(size_t) position];

    // Position 1335 gives offset 1322, which is byte 0 of instance 1.
    const int offset = position - PresetHeaderSize;
    return mInstances[(size_t) (offset / PresetInstanceSize)].mBytes[(size_t) (offset % PresetInstanceSize)];
}

void PresetBlock::setByte (int position, juce::uint8 value)
{
    if (position < 0 || position >= PresetBlockSize)
        return;

    if (position < PresetHeaderSize)
    {
        mHeader[(size_t) position] = (juce::int8) value;
        return;
    }

    const int offset = position - PresetHeaderSize;
    mInstances[(size_t) (offset / PresetInstanceSize)].mBytes[(size_t) (offset % PresetInstanceSize)] = value;
}

float PresetBlock::getNormalisedValue (int id) const
{
    // No default is used here, unlike in getValue(): a header byte of 0xFF reads as -1 and gives a
    // negative result.
    const auto byte = (juce::int8) getByte (getPosition (0, id, mLayoutVersion));
    return (float) byte / (float) getMaximum (id);
}

void PresetBlock::setNormalisedValue (int id, float value)
{
    // The 0.5 rounds positive values to the nearest step: 0.33 of 120 is 39.6 and is stored as 40.
    // With a maximum of 1, a value of -1 becomes -0.5, which truncates to 0.
    setByte (getPosition (0, id, PresetCurrentLayout), toByte (truncateToInt ((double) getMaximum (id) * value + 0.5)));
}

float PresetBlock::getValue (int instance, int id) const
{
    const auto byte = (juce::int8) getByte (getPosition (instance, id, mLayoutVersion));
    return byte >= 0 ? (float) byte : getDefaultValue (id);
}

void PresetBlock::setValue (int instance, int id, float value)
{
    // -1 is also the number of PresetId::Version, so for instance 0 it would otherwise overwrite
    // the layout byte in the header.
    if (id == -1)
        return;

    // The block keeps the front/back switch the other way round from the device.
    if (id == PresetId::FrontBack)
        setInstanceByte (instance, id, value == 0.0f ? 1 : 0);
    else
        setInstanceByte (instance, id, toByte (truncateToInt (value)));
}

juce::String PresetBlock::getInstanceName (int instance, int& mode) const
{
    mode = (juce::int8) getByte (getPosition (instance, PresetId::SimulationMode, mLayoutVersion));

    const int start = getPosition (instance, PresetId::Name, mLayoutVersion);
    if (start < 0)
        return {};

    return getText (start, mLayoutVersion < FirstLongNameLayout ? LegacyNameLength : PresetNameLength);
}

void PresetBlock::setInstanceName (int instance, int mode, const juce::String& name)
{
    setInstanceByte (instance, PresetId::SimulationMode, toByte (mode));
    setInstanceText (instance, PresetId::Name, PresetNameLength, name);
}

juce::String PresetBlock::getText (int position, int maxLength) const
{
    juce::String text;

    // Only a zero ends the text early. A name field that was never filled therefore reads as a run
    // of 0xFF characters up to maxLength, which the caller has to recognise, as buildImpulseName()
    // does.
    for (int i = 0; i < maxLength; ++i)
    {
        const auto byte = getByte (position + i);
        if (byte == 0)
            break;

        // Bytes above 127 become the characters of the same code, so they survive a file.
        text += (juce::juce_wchar) byte;
    }

    return text;
}

void PresetBlock::setInstanceByte (int instance, int id, juce::uint8 value)
{
    setByte (getPosition (instance, id, PresetCurrentLayout), value);
}

void PresetBlock::setInstanceText (int instance, int id, int length, const juce::String& text)
{
    const int start = getPosition (instance, id, PresetCurrentLayout);
    if (start < 0)
        return;

    auto character = text.getCharPointer();

    // The pointer stops at the end of the text, so the rest of the field is overwritten with zeros
    // and nothing of a longer old name remains. A text that fills the field gets no closing zero;
    // getText() then stops at its length limit.
    for (int i = 0; i < length; ++i)
        setByte (start + i, character.isEmpty() ? 0 : toByte ((int) character.getAndAdvance()));
}
