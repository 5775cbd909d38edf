#pragma once

#include <functional>
#include <vector>

/** Rows of the KS-640 edit buffer the editor page singles out. Channel B's rows are channel
    A's plus ChannelRows. */
namespace KS640Rows
{
constexpr int ChannelRows = 41;
constexpr int LastChannelRow = 40;
constexpr int PowerAmpOnOff = 1;
constexpr int PowerAmpModel = 2;
constexpr int Cabinet = 7;
constexpr int Microphone = 8;
constexpr int UserImpulse = 9;
constexpr int CabinetSource = 10;
constexpr int FrontBack = 13;
constexpr int LowCutOnOff = 17;
constexpr int EqMode = 19;
constexpr int ExciterOnOff = 25;
constexpr int CompressorOnOff = 28;
constexpr int InputLevel = 34;
constexpr int OutputLevel = 35;
constexpr int SecondOutputLevel = 36;
constexpr int MixingOnOff = 37;
constexpr int EffectsOnOff = 38;
constexpr int Mute = 39;
constexpr int EqOnOff = 40;
constexpr int InputRouting = 83;
constexpr int OutputMode = 84;
constexpr int Preset = 94;
constexpr int Compare = 97;
} // namespace KS640Rows

/** Which channel a page value belongs to: 0 the edited one, 1 channel A, 2 channel B. */
enum class KS640Channel
{
    Edited = 0,
    A = 1,
    B = 2
};

/** One value for the writer's queueParameter: the store row and the device-form value. */
struct KS640Send
{
    int mRow = 0;
    int mValue = 0;

    bool operator== (const KS640Send& other) const { return mRow == other.mRow && mValue == other.mValue; }
};

/** What one edit of the page asks the device to do. */
struct KS640WritePlan
{
    enum class Kind
    {
        Parameters, // queue mSends in order
        SelectPreset, // store mValue in the preset row, send the preset-select command
        SetCompare // store mValue in the compare row, send the compare command
    };

    Kind mKind = Kind::Parameters;
    int mValue = 0;
    std::vector<KS640Send> mSends;
};

/** How the KS-640 page reads and writes the rows of its two channels: which row a control
    of the edited channel, channel A or channel B stands for, the conversions between the
    page's values and the device's, and the link that edits both channels at once. */
class KS640ChannelRouting
{
public:
    void setEditedChannel (int channel) { mEditedChannel = channel == 1 ? 1 : 0; }
    int getEditedChannel() const { return mEditedChannel; }

    void setLinked (bool linked) { mLinked = linked; }
    bool isLinked() const { return mLinked; }

    /** The store row that a page row n reads for a channel. Rows from 41 up are rows of their
        own (channel B, set-up, presets) and are read as they are. */
    int readRow (KS640Channel channel, int n) const;

    /** A raw store value as the page shows it: percentages for the microphone and presence
        rows, and for the second output while outputMode (raw row 84) is 2. */
    static float readValue (int storeRow, int raw, int outputMode);

    /** What setting page row n to v for a channel sends. While linked, a channel row goes to
        both channels whatever the channel says. */
    KS640WritePlan planWrite (int n, float v, KS640Channel channel, int outputMode) const;

    /** The copy that switching the link on makes: the 41 rows of the edited channel, read
        through readEdited (the page's value of row i), in ascending order onto the other
        channel. Row 40 (equaliser on/off) travels in row 19 with the edited channel's mode,
        so the copy keeps it. */
    std::vector<KS640Send> planLinkCopy (const std::function<float (int)>& readEdited, int outputMode) const;

private:
    /** The page-to-device conversions of a channel row (inversions, mode offset, percent). */
    static int toDeviceValue (int n, float v, int outputMode);
    int channelShift (KS640Channel channel) const;

    int mEditedChannel = 0;
    bool mLinked = false;
};
