#pragma once

#include "SidedTransforms.h"
#include <functional>
#include <vector>

/** Rows of the KS-640 edit buffer that only its page singles out (the others are named in
    SidedRows). */
namespace KS640Rows
{
constexpr int SecondOutputLevel = 36; // per channel; its unit follows the output mode
constexpr int InputRouting = 83;
constexpr int OutputMode = 84;
constexpr int PercentOutputMode = 2;
} // namespace KS640Rows

/** Which channel a page value belongs to: the edited one, channel A or channel B. */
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

/** How the KS-640 page reads and writes the rows of its two channels, on top of the transforms
    it shares with the HR-310 page: a control may stand for the edited channel, for channel A
    or for channel B whichever is edited, and the link edits both channels at once. */
class KS640ChannelRouting
{
public:
    KS640ChannelRouting();

    void setEditedChannel (int channel) { mEditedChannel = channel == 1 ? 1 : 0; }
    int getEditedChannel() const { return mEditedChannel; }

    void setLinked (bool linked) { mLinked = linked; }
    bool isLinked() const { return mLinked; }

    const SidedRows& getRows() const { return mTransforms.getRows(); }

    /** The store row that a page row n reads for a channel. Rows from 41 up are rows of their
        own (channel B, set-up, presets) and are read as they are. */
    int readRow (KS640Channel channel, int n) const;

    /** A raw store value as the page shows it: percentages for the presence, depth, distance
        and centre rows, and for the second output while outputMode (raw row 84) is 2. */
    float readValue (int storeRow, int raw, int outputMode) const;

    /** What setting page row n to v for a channel sends. While linked, a channel row goes to
        both channels whatever the channel says. */
    KS640WritePlan planWrite (int n, float v, KS640Channel channel, int outputMode) const;

    /** The copy that switching the link on makes: the 41 rows of the edited channel, read
        through readEdited (the page's value of row i), in ascending order onto the other
        channel. Row 40 (equaliser on/off) travels in row 19 with the edited channel's mode, so
        the copy keeps the mode. */
    std::vector<KS640Send> planLinkCopy (const std::function<float (int)>& readEdited, int outputMode) const;

private:
    int sideOf (KS640Channel channel) const;

    SidedTransforms mTransforms;
    int mEditedChannel = 0;
    bool mLinked = false;
};
