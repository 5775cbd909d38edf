#pragma once

#include "DeviceModel.h"
#include "PresetFileValues.h"
#include <array>
#include <juce_core/juce_core.h>

constexpr int PresetHeaderSize = 13;
constexpr int PresetInstanceSize = 1322;
constexpr int PresetInstanceCount = 100;
constexpr int PresetBlockSize = PresetHeaderSize + PresetInstanceSize * PresetInstanceCount;
constexpr int PresetNameLength = 256;
constexpr int PresetImpulsePathLength = 1024;
/** The layout of the bytes that the program itself writes. */
constexpr int PresetCurrentLayout = 4;

/** The product byte of a preset. */
enum class PresetProduct : int
{
    HR310 = 1,
    KS640 = 2,
    Pello = 3,
    Orlo = 5
};

/** Preset parameter ids. In the current layout the byte of id n of instance k is block byte
    3 + n + 1,322 * k: ids -3 to 9 are the header, 10 to 1,331 the bytes of an instance. */
namespace PresetId
{
enum : int
{
    HR310Mix = -3,
    Product = -2,
    Version = -1,
    Routing = 0,
    GlobalLevelIn = 1,
    GlobalLevelOut = 2,
    InstanceCount = 3,
    PowerAmpLink = 4,
    SoftwareMajor = 5,
    SoftwareIntermediate = 6,
    SoftwareMinor = 7,
    HardwareMajor = 8,
    HardwareMinor = 9,

    AmpBypass = 10,
    AmpModel = 11,
    AmpGain = 12,
    AmpPresence = 13,
    AmpDepth = 14,
    AmpCharacter = 15,
    Name = 16, // 256 characters
    SimulationMode = 272,
    Microphone = 273,
    Distance = 274,
    Center = 275,
    FrontBack = 276,
    Selvo = 277,
    Overload = 278,
    DryWet = 279,
    LowCutBypass = 280,
    LowCutFreq = 281,
    EqBypass = 282,
    EqMode = 283,
    EqGain1 = 284,
    EqGain2 = 285,
    EqGain3 = 286,
    EqGain4 = 287,
    EqGain5 = 288,
    ExciterBypass = 289,
    ExciterGain = 290,
    ExciterFreq = 291,
    CompBypass = 292,
    CompThreshold = 293,
    CompRatio = 294,
    CompAttack = 295,
    CompRelease = 296,
    CompMakeUp = 297,
    SpatialBypass = 298,
    GainVolume = 299,
    LevelOutLeft = 300,
    LevelOutRightBalance = 301,
    SimulationBypass = 302,
    FxBypass = 303,
    MuteChannel = 304,
    Solo = 305,
    Link = 306,
    On = 307,
    ImpulsePath = 308, // 1,024 characters

    FirstHeaderId = HR310Mix,
    LastInstanceId = ImpulsePath + PresetImpulsePathLength - 1
};
} // namespace PresetId

/** One channel of a preset: power amp, cabinet impulse name, parameters and impulse path. */
struct PresetInstance
{
    std::array<juce::uint8, PresetInstanceSize> mBytes;
};

/** What reading a preset file gave: loaded, or the message a refused file is shown with in a
    box titled PresetMessageTitle ("Cannot read file: " and its path; empty for a missing
    file, which is refused without a word). */
struct PresetLoadResult
{
    bool mLoaded = false;
    juce::String mError;

    explicit operator bool() const { return mLoaded; }
};

inline const char* const PresetMessageTitle = "Preset";

/** The program's in-memory preset: one device preset (or KS-640 set-up) as the byte image that
    preset files hold, read and written by preset parameter id. It starts with every byte 0xFF
    (no value) in the current layout. Message thread only; each block has one holder.

    Files in older layouts (1 to 3) leave their bytes where those layouts put them: the reading
    accessors follow mLayoutVersion, the writing accessors always use the current layout. */
class PresetBlock
{
public:
    PresetBlock();

    /** Every byte 0xFF, then product, layout and version bytes for a model and its firmware
        version (255: not reported). */
    void reset (DeviceModel model, int firmwareMajor, int firmwareMinor);

    static int getMaximum (int id);
    static float getDefaultValue (int id);

    /** Header byte of id, as a signed value divided by the id's maximum. */
    float getNormalisedValue (int id) const;
    void setNormalisedValue (int id, float value);

    /** The parameter byte of id in instance, or the id's default when it holds no value. */
    float getValue (int instance, int id) const;
    /** Stores value, truncated; id -1 does nothing and the front/back switch is inverted. */
    void setValue (int instance, int id, float value);

    /** The instance's cabinet impulse name; mode receives its simulation-mode byte. */
    juce::String getInstanceName (int instance, int& mode) const;
    void setInstanceName (int instance, int mode, const juce::String& name);

    /** Reads a preset file (".prs", an older binary layout, or an imported ".preset" or ".pks").
        Fails, with the block unchanged, for a missing or refused file; a refused file carries
        the message for the caller to show. Numbers are kept as the block keeps them (a byte). */
    PresetLoadResult loadFile (const juce::File& file);
    /** The same, and stated receives the numbers the file states, as it states them. */
    PresetLoadResult loadFile (const juce::File& file, PresetFileValues& stated);
    /** The block as a ".prs" file holds it; the file is written whole (FileFlusher). */
    juce::String toFileText() const;

    /** The block position of id in instance for a layout (1 to 3: two bytes lower), or -1 when
        the instance or id is out of range. */
    static int getPosition (int instance, int id, int layout);

    /** A byte by its block position 0 to PresetBlockSize - 1; 0xFF outside. */
    juce::uint8 getByte (int position) const;
    /** Positions outside the block are ignored. */
    void setByte (int position, juce::uint8 value);

    std::array<juce::int8, PresetHeaderSize> mHeader;
    std::array<PresetInstance, PresetInstanceCount> mInstances;
    juce::uint8 mResetFlag = 0;
    int mProduct = -1;
    int mLayoutVersion = PresetCurrentLayout;

private:
    /** loadFile's reading of an existing file: false when it was refused. */
    bool readFile (const juce::File& file, PresetFileValues& stated);
    void loadXml (const juce::XmlElement& root, PresetFileValues& stated);
    bool readLegacyFile (const juce::File& file, PresetFileValues& stated);
    bool importHR310File (const juce::File& file, PresetFileValues& stated);
    bool importKS640File (const juce::File& file, PresetFileValues& stated);

    /** The text of the bytes from position up to the first zero, at most maxLength of them,
        one character per byte. */
    juce::String getText (int position, int maxLength) const;
    /** Sets an instance byte by id at its current-layout position. */
    void setInstanceByte (int instance, int id, juce::uint8 value);
    /** Fills length bytes from id with the text's characters (low 8 bits) and zeros. */
    void setInstanceText (int instance, int id, int length, const juce::String& text);
};

/** The product byte for a device model, or -1 for none. */
int presetProductFor (DeviceModel model);
