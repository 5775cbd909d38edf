#include "data/ValueTables.h"
#include "editors/KS640ChannelRouting.h"
#include "editors/KS640Strip.h"
#include <array>
#include <gtest/gtest.h>

namespace
{
constexpr int DbOutput = 1, PercentOutput = 2;

KS640ChannelRouting routingFor (int editedChannel, bool linked = false)
{
    KS640ChannelRouting routing;
    routing.setEditedChannel (editedChannel);
    routing.setLinked (linked);
    return routing;
}

std::vector<KS640Send> sendsOf (const KS640WritePlan& plan)
{
    EXPECT_EQ (plan.mKind, KS640WritePlan::Kind::Parameters);
    return plan.mSends;
}

struct RoutingCase
{
    const char* mWhat;
    int mEditedChannel;
    int mRow;
    float mValue;
    KS640Channel mChannel;
    int mOutputMode;
    KS640Send mExpected;
};

void PrintTo (const RoutingCase& c, std::ostream* os) { *os << c.mWhat; }

class KS640Routing : public ::testing::TestWithParam<RoutingCase>
{
};
} // namespace

TEST_P (KS640Routing, SendsTheRowOfTheRightChannelInDeviceForm)
{
    const auto& c = GetParam();
    const auto sends = sendsOf (routingFor (c.mEditedChannel).planWrite (c.mRow, c.mValue, c.mChannel, c.mOutputMode));
    ASSERT_EQ (sends.size(), 1u);
    EXPECT_EQ (sends[0].mRow, c.mExpected.mRow);
    EXPECT_EQ (sends[0].mValue, c.mExpected.mValue);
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

TEST (KS640Routing, ReadsTheRowOfTheRightChannel)
{
    const auto editingB = routingFor (1);
    EXPECT_EQ (editingB.readRow (KS640Channel::Edited, 4), 45);
    EXPECT_EQ (editingB.readRow (KS640Channel::Edited, 40), 81);
    EXPECT_EQ (editingB.readRow (KS640Channel::Edited, 94), 94) << "rows from 41 up are their own";
    EXPECT_EQ (editingB.readRow (KS640Channel::A, 34), 34);
    EXPECT_EQ (routingFor (0).readRow (KS640Channel::B, 36), 77);
    EXPECT_EQ (routingFor (0).readRow (KS640Channel::Edited, 4), 4);
}

TEST (KS640Routing, ShowsPercentagesWhereTheDeviceKeeps0To127)
{
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (45, 64, DbOutput), 50.0f);
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (11, 127, DbOutput), 100.0f);
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (77, 64, PercentOutput), 50.0f);
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (77, 64, DbOutput), 64.0f) << "a level in dB is shown as it is";
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (3, 64, DbOutput), 64.0f);
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (45, -1, DbOutput), -1.0f) << "no value yet stays no value";
    EXPECT_FLOAT_EQ (KS640ChannelRouting().readValue (45, 300, DbOutput), 100.0f);
}

TEST (KS640Routing, PresetAndCompareBecomeCommands)
{
    const auto routing = routingFor (1, true);
    const auto preset = routing.planWrite (94, 5.0f, KS640Channel::Edited, DbOutput);
    EXPECT_EQ (preset.mKind, KS640WritePlan::Kind::SelectPreset);
    EXPECT_EQ (preset.mValue, 5);
    EXPECT_TRUE (preset.mSends.empty());

    const auto compare = routing.planWrite (97, 1.0f, KS640Channel::Edited, DbOutput);
    EXPECT_EQ (compare.mKind, KS640WritePlan::Kind::SetCompare);
    EXPECT_EQ (compare.mValue, 1);
}

TEST (KS640Link, AnEditWhileLinkedGoesToBothChannels)
{
    const auto linked = routingFor (0, true);
    EXPECT_EQ (sendsOf (linked.planWrite (11, 100.0f, KS640Channel::Edited, DbOutput)),
               (std::vector<KS640Send> { { 11, 127 }, { 52, 127 } }));
    EXPECT_EQ (sendsOf (linked.planWrite (39, 1.0f, KS640Channel::B, DbOutput)),
               (std::vector<KS640Send> { { 39, 1 }, { 80, 1 } }))
        << "Mute B also mutes A";
    EXPECT_EQ (sendsOf (routingFor (1, true).planWrite (35, 80.0f, KS640Channel::A, DbOutput)),
               (std::vector<KS640Send> { { 35, 80 }, { 76, 80 } }));
    EXPECT_EQ (sendsOf (linked.planWrite (84, 1.0f, KS640Channel::Edited, DbOutput)),
               (std::vector<KS640Send> { { 84, 1 } }))
        << "rows outside the channels are not doubled";
}

TEST (KS640Link, SwitchingOnCopiesTheEditedChannelRowByRow)
{
    // Channel B's page values as the store gives them (raw device-form values).
    std::array<int, 41> raw {};
    for (int row = 0; row < 41; ++row)
        raw[(size_t) row] = 10 + row;
    raw[1] = 1; // power amp on (the store keeps on as 1)
    raw[4] = 2; // presence: device value 2
    raw[17] = 0; // low cut off
    raw[19] = 1; // bass equaliser
    raw[40] = 1; // equaliser on

    auto routing = routingFor (1);
    const auto sends = routing.planLinkCopy ([&] (int row)
                                             { return routing.readValue (row + 41, raw[(size_t) row], DbOutput); },
                                             DbOutput);

    ASSERT_EQ (sends.size(), 41u);
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ (sends[(size_t) row].mRow, row) << "ascending onto channel A";
    EXPECT_EQ (sends[40].mRow, 19) << "the equaliser switch travels in the mode row";

    EXPECT_EQ (sends[1].mValue, 0) << "power amp on, sent inverted";
    EXPECT_EQ (sends[17].mValue, 1) << "low cut off, sent inverted";
    EXPECT_EQ (sends[19].mValue, 2) << "bass mode, sent plus one";
    EXPECT_EQ (sends[40].mValue, 2) << "an equaliser that is on keeps its bass mode";
    // Through the percentage tables and back: the knob's resolution turns 2 into 3.
    EXPECT_EQ (sends[4].mValue, 3);
    EXPECT_EQ (sends[20].mValue, 30) << "an equaliser gain is copied as it is";

    raw[40] = 0;
    routing.setEditedChannel (0);
    const auto off = routing.planLinkCopy ([&] (int row)
                                           { return (float) raw[(size_t) row]; },
                                           DbOutput);
    EXPECT_EQ (off.back(), (KS640Send { 60, 0 })) << "an equaliser that is off reaches B switched off";
    EXPECT_EQ (off.front().mRow, 41);
}

TEST (KS640Strip, ButtonsSwitchTheirChannelsSections)
{
    struct Case
    {
        KS640StripKind mKind;
        int mChannel;
        bool mOn;
        KS640Send mExpected;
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

    const auto routing = routingFor (0);
    for (const auto& c : cases)
    {
        const auto edit = KS640Strip::getEdit (c.mKind, c.mOn, 1.0f);
        const auto sends = sendsOf (routing.planWrite (edit.mRow, edit.mValue, c.mChannel == 0 ? KS640Channel::A : KS640Channel::B, DbOutput));
        ASSERT_EQ (sends.size(), 1u);
        EXPECT_EQ (sends[0], c.mExpected) << KS640Strip::getComponentName (c.mKind, c.mChannel);
    }
}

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
    for (const auto& shown : { Shown { 0, false, false }, Shown { 1, true, false }, Shown { 2, false, true }, Shown { 7, false, true } })
    {
        EXPECT_EQ (KS640Strip::isSoloLit (0, shown.mState), shown.mA) << shown.mState;
        EXPECT_EQ (KS640Strip::isSoloLit (1, shown.mState), shown.mB) << shown.mState;
    }
}

TEST (KS640Strip, NamesFollowTheChannel)
{
    EXPECT_EQ (KS640Strip::getComponentName (KS640StripKind::Solo, 1), "Solo B");
    EXPECT_EQ (KS640Strip::getComponentName (KS640StripKind::LowCut, 0), "LC A");
    EXPECT_EQ (KS640Strip::getRow (KS640StripKind::Solo), -1);
    EXPECT_EQ (KS640Strip::getRow (KS640StripKind::Eq), 40);
}
