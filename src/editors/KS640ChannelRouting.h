#pragma once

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

/** One page value for one channel (side 0 A, 1 B), which the shared transforms then turn into
    what the device takes. */
struct KS640Edit
{
    int mRow = 0;
    float mValue = 0.0f;
    int mSide = 0;

    bool operator== (const KS640Edit& other) const { return mRow == other.mRow && mValue == other.mValue && mSide == other.mSide; }
};

/** Where the KS-640 page's edits go: a control may stand for the edited channel, for channel
    A or for channel B whichever is edited, and while the channels are linked an edit of a
    channel row goes to both. */
namespace KS640ChannelRouting
{
/** The side a channel stands for while editedSide is edited. */
int sideOf (KS640Channel channel, int editedSide);

/** The edits that setting page row n to v for a channel makes: one, or while linked and n is
    a channel row (0..40), channel A's and then channel B's whatever the channel says. */
std::vector<KS640Edit> planWrite (int n, float v, KS640Channel channel, int editedSide, bool linked);

/** The copy that switching the link on makes: the 41 rows of the edited channel, read through
    readEdited (the page's value of row i), in ascending order onto the other channel. Row 40
    (equaliser on/off) travels in row 19 (its mode) when on, so the copy keeps the mode. */
std::vector<KS640Edit> planLinkCopy (const std::function<float (int)>& readEdited, int editedSide);
} // namespace KS640ChannelRouting
