/*
 * Checks how an edit on a KS-640 control becomes the row and value handed to the writer, without
 * building a page. KS640ChannelRouting plans the edits in the page's own units, choosing the
 * channel and doubling them while linked; SidedTransforms then turns each one into a device row
 * and value. The helper sentFor() joins the two steps, so the tests compare plain row and value
 * pairs. The strip tests at the end add the step before, from a button and its state to an edit.
 * No state is shared between the tests.
 */
#include "data/ValueTables.h"
#include "editors/KS640ChannelRouting.h"
#include "editors/KS640Strip.h"
#include "editors/SidedTransforms.h"
#include <array>
#include <gtest/gtest.h>

namespace
{
// The two output modes used here. They decide whether the second output's value is sent as it is
// or scaled as a percentage.
constexpr int DbOutput = 1, PercentOutput = 2;

/** A row and the device-form value the writer is given for it. */
struct Sent
{
    int mRow = 0;
    int mValue = 0;

    // Lets the test library compare whole vectors of Sent, so that order and length are checked
    // along with the values.
    bool operator== (const Sent& other) const { return mRow == other.mRow && mValue == other.mValue; }
};

// Prints a pair as {row, value} when a comparison fails.
std::ostream& operator<< (std::ostream& os, const Sent& sent) { return os << "{" << sent.mRow << ", " << sent.mValue << "}"; }

/** The page's edits through the transforms the KS-640 shares with the HR-310. */
std::vector<Sent> sentFor (const std::vector<KS640Edit>& edits, int outputMode = DbOutput)
{
    // Built for the KS-640's row layout, in which channel B lies 41 rows above channel A.
    const SidedTransforms transforms (SidedRows::forModel (DeviceModel::KS640));
    std::vector<Sent> sent;
    for (const auto& edit : edits)
    {
        // The last argument matters for the second output: in percent mode 50 is sent as 64, while
        // in dB mode 40 stays 40.
        const auto write = transforms.toDevice (edit.mRow, edit.mValue, edit.mSide, outputMode == PercentOutput);
        // An edit that turned into anything but a parameter write would make the row and value
        // below meaningless, so the kind is checked first.
        EXPECT_EQ (write.mKind, DeviceWrite::Kind::Parameter);
        sent.push_back ({ write.mRow, write.mValue });
    }
    return sent;
}

// One line of the channel table: a control's row and value, the channel the control stands for,
// the channel being edited, the output mode, and the single write expected. mRow is given as
// channel A's row even when channel B is meant.
struct RoutingCase
{
    const char* mWhat;
    int mEditedChannel;
    int mRow;
    float mValue;
    KS640Channel mChannel;
    int mOutputMode;
    Sent mExpected;
};

// Names a failing case by its description instead of a dump of its bytes.
void PrintTo (const RoutingCase& c, std::ostream* os) { *os << c.mWhat; }

class KS640Routing : public ::testing::TestWithParam<RoutingCase>
{
};
} // namespace

// Runs each case with the link off, so exactly one write has to come out.
TEST_P (KS640Routing, SendsTheRowOfTheRightChannelInDeviceForm)
{
    const auto& c = GetParam();
    EXPECT_EQ (sentFor (KS640ChannelRouting::planWrite (c.mRow, c.mValue, c.mChannel, c.mEditedChannel, false), c.mOutputMode),
               (std::vector<Sent> { c.mExpected }));
}

// Channel B adds 41 to a channel row; presence, depth, distance and centre travel as
// 0..127 (50 % is 64); the power amp, low cut, exciter, compressor, mixing and effects switches
// travel inverted; the equaliser mode travels plus one.
INSTANTIATE_TEST_SUITE_P (
    ChannelTable,
    KS640Routing,
    ::testing::Values (
        RoutingCase { "presence of edited B", 1, 4, 50.0f, KS640Channel::Edited, DbOutput, { 45, 64 } },
        RoutingCase { "distance of edited A", 0, 11, 100.0f, KS640Channel::Edited, DbOutput, { 11, 127 } },
        RoutingCase { "Amp B on", 0, 1, 1.0f, KS640Channel::B, DbOutput, { 42, 0 } },
        RoutingCase { "Amp A off", 1, 1, 0.0f, KS640Channel::A, DbOutput, { 1, 1 } },
        RoutingCase { "Mute B on", 0, 39, 1.0f, KS640Channel::B, DbOutput, { 80, 1 } },
        RoutingCase { "output level of A while B is edited", 1, 35, 90.0f, KS640Channel::A, DbOutput, { 35, 90 } },
        RoutingCase { "input level of B from its own knob", 0, 34, 20.0f, KS640Channel::B, DbOutput, { 75, 20 } },
        RoutingCase { "second output of A in dB", 1, 36, 40.0f, KS640Channel::A, DbOutput, { 36, 40 } },
        RoutingCase { "second output of B in percent", 0, 36, 50.0f, KS640Channel::B, PercentOutput, { 77, 64 } },
        RoutingCase { "guitar equaliser of edited B", 1, 19, 0.0f, KS640Channel::Edited, DbOutput, { 60, 1 } },
        RoutingCase { "bass equaliser of edited A", 0, 19, 1.0f, KS640Channel::Edited, DbOutput, { 19, 2 } },
        RoutingCase { "equaliser off of edited B", 1, 40, 0.0f, KS640Channel::Edited, DbOutput, { 60, 0 } },
        RoutingCase { "low cut on", 0, 17, 1.0f, KS640Channel::Edited, DbOutput, { 17, 0 } },
        RoutingCase { "a set-up row goes as it is", 1, 84, 2.0f, KS640Channel::Edited, DbOutput, { 84, 2 } },
        RoutingCase { "a row of B goes as it is", 0, 50, 7.0f, KS640Channel::Edited, DbOutput, { 50, 7 } }),
    [] (const auto& info)
    { return "Case" + std::to_string (info.index); });

// A control marked Edited follows the selected channel. One fixed to A or B keeps its side
// whichever channel is selected.
TEST (KS640Routing, ControlsStandForTheEditedChannelOrAFixedOne)
{
    EXPECT_EQ (KS640ChannelRouting::sideOf (KS640Channel::Edited, 1), 1);
    EXPECT_EQ (KS640ChannelRouting::sideOf (KS640Channel::Edited, 0), 0);
    EXPECT_EQ (KS640ChannelRouting::sideOf (KS640Channel::A, 1), 0);
    EXPECT_EQ (KS640ChannelRouting::sideOf (KS640Channel::B, 0), 1);
}

// While linked, an edit gives two writes, channel A's first, whichever channel the control belongs
// to. Row 11 is paired with 11 + 41 = 52, and the 100 % is sent as 127 to both.
TEST (KS640Link, AnEditWhileLinkedGoesToBothChannels)
{
    EXPECT_EQ (sentFor (KS640ChannelRouting::planWrite (11, 100.0f, KS640Channel::Edited, 0, true)), (std::vector<Sent> { { 11, 127 }, { 52, 127 } }));
    EXPECT_EQ (sentFor (KS640ChannelRouting::planWrite (39, 1.0f, KS640Channel::B, 0, true)), (std::vector<Sent> { { 39, 1 }, { 80, 1 } }))
        << "Mute B also mutes A";
    EXPECT_EQ (sentFor (KS640ChannelRouting::planWrite (35, 80.0f, KS640Channel::A, 1, true)), (std::vector<Sent> { { 35, 80 }, { 76, 80 } }));
    EXPECT_EQ (KS640ChannelRouting::planWrite (94, 5.0f, KS640Channel::Edited, 1, true), (std::vector<KS640Edit> { { 94, 5.0f, 1 } }))
        << "rows outside the channels are not doubled";
}

// Switching the link on plans one write for each of the 41 channel rows, from the edited channel
// to the other one. This test copies B to A through the transforms, then A to B.
TEST (KS640Link, SwitchingOnCopiesTheEditedChannelRowByRow)
{
    // Channel B's values as the store holds them, through the page's reading.
    std::array<int, 41> raw {};
    // Gives each row its own value, so a row copied from the wrong place would show. The switches
    // and percentages set below replace some of them.
    for (int row = 0; row < 41; ++row)
        raw[(size_t) row] = 10 + row;
    raw[1] = 1; // power amp on (the store keeps on as 1)
    raw[4] = 2; // presence: device value 2
    raw[17] = 0; // low cut off
    raw[19] = 1; // bass equaliser
    raw[40] = 1; // equaliser on

    const SidedTransforms transforms (SidedRows::forModel (DeviceModel::KS640));
    // Reads a row of channel B as the page would, converted from the store form into the knob's
    // units. The copy therefore passes through the knob's resolution.
    auto read = [&] (int row)
    { return transforms.fromStore (row + 41, raw[(size_t) row]); };
    const auto sent = sentFor (KS640ChannelRouting::planLinkCopy (read, 1));

    ASSERT_EQ (sent.size(), 41u);
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ (sent[(size_t) row].mRow, row) << "ascending onto channel A";
    // Row 40 has no write of its own at the device. It comes last and repeats row 19 with switch
    // and mode combined, so it has the final word over the mode sent earlier.
    EXPECT_EQ (sent[40].mRow, 19) << "the equaliser switch travels in the mode row";

    EXPECT_EQ (sent[1].mValue, 0) << "power amp on, sent inverted";
    EXPECT_EQ (sent[17].mValue, 1) << "low cut off, sent inverted";
    EXPECT_EQ (sent[19].mValue, 2) << "bass mode, sent plus one";
    EXPECT_EQ (sent[40].mValue, 2) << "an equaliser that is on keeps its bass mode";
    // Through the percentage tables and back: the knob's resolution turns 2 into 3.
    EXPECT_EQ (sent[4].mValue, 3);
    EXPECT_EQ (sent[20].mValue, 30) << "an equaliser gain is copied as it is";

    // The same copy with the equaliser off and channel A as the source. The last write is row 19 +
    // 41 = 60 with 0, which has to follow the mode write or the equaliser would arrive switched
    // on.
    raw[40] = 0;
    const auto off = sentFor (KS640ChannelRouting::planLinkCopy ([&] (int row)
                                                                 { return (float) raw[(size_t) row]; },
                                                                 0));
    EXPECT_EQ (off.back(), (Sent { 60, 0 })) << "an equaliser that is off reaches B switched off";
    EXPECT_EQ (off.front().mRow, 41);
}

// Each button gives an edit in channel A's rows, and the fixed channel then moves it. Amp on B is
// row 1 + 41 = 42, sent as 0 because that switch is inverted.
TEST (KS640Strip, ButtonsSwitchTheirChannelsSections)
{
    struct Case
    {
        KS640StripKind mKind;
        int mChannel;
        bool mOn;
        Sent mExpected;
    };

    // With channel A edited, so that channel B's buttons show they do not follow the edited channel.
    const Case cases[] = {
        { KS640StripKind::Amp, 1, true, { 42, 0 } },
        { KS640StripKind::Mute, 1, true, { 80, 1 } },
        { KS640StripKind::Miking, 0, false, { 37, 1 } },
        { KS640StripKind::LowCut, 1, true, { 58, 0 } },
        { KS640StripKind::Exciter, 0, true, { 25, 0 } },
        { KS640StripKind::Compressor, 1, false, { 69, 1 } },
        { KS640StripKind::Eq, 1, false, { 60, 0 } },
        { KS640StripKind::Eq, 0, true, { 19, 2 } }, // switched on in its bass mode
    };

    for (const auto& c : cases)
    {
        // The last argument is the equaliser mode to come back in, here bass. It counts for the Eq
        // button when switching on, which edits the mode row 19; switching off edits the switch
        // row 40 instead.
        const auto edit = KS640Strip::getEdit (c.mKind, c.mOn, 1.0f);
        const auto channel = c.mChannel == 0 ? KS640Channel::A : KS640Channel::B;
        EXPECT_EQ (sentFor (KS640ChannelRouting::planWrite (edit.mRow, edit.mValue, channel, 0, false)), (std::vector<Sent> { c.mExpected }))
            << KS640Strip::getComponentName (c.mKind, c.mChannel);
    }
}

// Solo is one value for the whole device: 0 for none, otherwise the channel plus one. Switching
// off sends 0 from either channel.
TEST (KS640Strip, SoloSendsTheChannelAndShowsTheSoloState)
{
    EXPECT_EQ (KS640Strip::getSoloValue (0, true), 1);
    EXPECT_EQ (KS640Strip::getSoloValue (1, true), 2);
    EXPECT_EQ (KS640Strip::getSoloValue (1, false), 0);
    EXPECT_EQ (KS640Strip::getSoloValue (0, false), 0);

    struct Shown
    {
        int mState;
        bool mA, mB;
    };
    // State 7 lies outside the values the buttons send; it lights channel B and not A.
    for (const auto& shown : { Shown { 0, false, false }, Shown { 1, true, false }, Shown { 2, false, true }, Shown { 7, false, true } })
    {
        EXPECT_EQ (KS640Strip::isSoloLit (0, shown.mState), shown.mA) << shown.mState;
        EXPECT_EQ (KS640Strip::isSoloLit (1, shown.mState), shown.mB) << shown.mState;
    }
}

// Solo has no parameter row, hence -1. Eq answers with its switch row 40, not with the mode row
// 19.
TEST (KS640Strip, NamesFollowTheChannel)
{
    EXPECT_EQ (KS640Strip::getComponentName (KS640StripKind::Solo, 1), "Solo B");
    EXPECT_EQ (KS640Strip::getComponentName (KS640StripKind::LowCut, 0), "LC A");
    EXPECT_EQ (KS640Strip::getRow (KS640StripKind::Solo), -1);
    EXPECT_EQ (KS640Strip::getRow (KS640StripKind::Eq), 40);
}
