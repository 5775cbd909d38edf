/*
 * Feeds a long stream of random and damaged reports to the reader and checks that the state it
 * leaves behind stays within bounds. For each model, seedReports collects well-formed reports from
 * a simulated device, nextReport invents a report or spoils one of those, and the fixture hands it
 * to the reader. State carries over from one report to the next, so odd sequences are tried as
 * well as odd reports. The random seed is fixed per model, so a failing run can be repeated.
 */
#include "device/ParameterStores.h"
#include "device/protocol/DeviceReports.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "support/ReaderFixture.h"

namespace
{
constexpr int ReportsPerModel = 100000;

/** Every report a device of the model sends, as a simulated device builds them, plus each
    reply code: the seeds that mutation starts from. */
std::vector<HidReport> seedReports (DeviceModel model)
{
    auto state = SimulatedDeviceState::makeDefault (model);
    std::vector<HidReport> seeds;

    auto add = [&seeds] (const std::vector<HidReport>& reports)
    { seeds.insert (seeds.end(), reports.begin(), reports.end()); };

    seeds.push_back (SimulatedDeviceReports::deviceInfo (state));
    seeds.push_back (SimulatedDeviceReports::status (state, 3));
    add (SimulatedDeviceReports::parameterChanges (state, SimulatedDeviceReports::deviceRows (model)));
    add (SimulatedDeviceReports::presetNames (state));
    add (SimulatedDeviceReports::parameterBlocks (state, state.mParameters, 100));

    if (isPelloFamily (model))
        add (SimulatedDeviceReports::pelloList (state, 0));
    else
        add (SimulatedDeviceReports::hrList (state));

    for (int code : { 13, 14, 15, 16, 101, 102, 112, 113, 116, 119 })
        seeds.push_back (buildReply ((ReplyCode) code, 2));

    seeds.push_back (buildProgress ({ 1, 5, 3, 7 }));
    // The total is 0 here, a case in which a progress fraction has nothing to divide by.
    seeds.push_back (buildProgress ({ 1, 3, 0, 0 }));
    seeds.push_back (buildListCount (0));
    seeds.push_back (buildNoOp());
    return seeds;
}

/** Bytes that sit on the edges of signed and unsigned fields. */
juce::uint8 edgeByte (juce::Random& random)
{
    static const juce::uint8 edges[] = { 0, 1, 4, 5, 7, 49, 50, 99, 100, 101, 127, 128, 129, 200, 254, 255 };
    return edges[random.nextInt ((int) std::size (edges))];
}

HidReport nextReport (juce::Random& random, const std::vector<HidReport>& seeds)
{
    static const juce::uint8 types[] = { 1, 2, 3, 4, 5, 6, 7, 8, 11, 127 };

    // One report in three is made up; the other two start from a seed.
    switch (random.nextInt (3))
    {
        case 0:
        {
            // Random bytes under a known type (or, now and then, any type byte).
            HidReport report {};
            for (auto& byte : report)
                byte = (juce::uint8) random.nextInt (256);
            report[0] = 0;
            // Most reports get a listed type, since few of the 256 possible bytes name one.
            report[1] = random.nextInt (10) == 0 ? (juce::uint8) random.nextInt (256) : types[random.nextInt ((int) std::size (types))];
            return report;
        }

        default:
        {
            // A real report with a few bytes changed, mostly in its first fields.
            auto report = seeds[(size_t) random.nextInt ((int) seeds.size())];
            const int changes = 1 + random.nextInt (4);
            for (int i = 0; i < changes; ++i)
            {
                // About half of the changes are aimed at bytes 1 to 6, the rest anywhere after
                // byte 0. The type at byte 1 can change too, and one position may be hit twice.
                const int position = random.nextBool() ? 1 + random.nextInt (6) : 1 + random.nextInt (HidReportSize - 1);
                report[(size_t) position] = random.nextBool() ? edgeByte (random) : (juce::uint8) random.nextInt (256);
            }
            return report;
        }
    }
}
} // namespace

using ReaderFuzz = ReaderFixture;

TEST_F (ReaderFuzz, RandomAndMutatedReportsOfEveryTypeAreHandledSafely)
{
    for (auto deviceModel : { DeviceModel::Pello, DeviceModel::Orlo, DeviceModel::HR310, DeviceModel::KS640 })
    {
        SCOPED_TRACE ((int) deviceModel);
        selectDevice (deviceModel);
        auto& central = model();
        central.mDeviceMode = DeviceMode::Normal;

        const auto seeds = seedReports (deviceModel);
        juce::Random random (0x5eed + (int) deviceModel);

        for (int i = 0; i < ReportsPerModel; ++i)
        {
            feed (nextReport (random, seeds));

            if (i % 1000 == 0)
            {
                mWriter.takeCommands();
                mWriter.takeAcknowledge();
                mNow += 1000;
            }
        }

        // What outside bytes could have pushed out of range stays in it.
        EXPECT_EQ (isHRFamily (central.mDeviceModel), isHRFamily (deviceModel));
        // The check above compares only the family, which allows a change between HR-310 and
        // KS-640, so None is ruled out separately.
        EXPECT_NE (central.mDeviceModel, DeviceModel::None);
        EXPECT_GE (central.mSoloState, 0);
        EXPECT_LE (central.mSoloState, 2);
        // NaN fails both comparisons, so a progress of 0 / 0 would be caught as well.
        EXPECT_GE (mReader.mProgress, 0.0f);
        EXPECT_LE (mReader.mProgress, 1.0f);
        EXPECT_GE ((int) central.mDeviceMode.load(), 0);
        EXPECT_LE ((int) central.mDeviceMode.load(), 2);
        EXPECT_GE (mReader.mExpectedEntries, 0);
        // 15 is the longest name a device report yields, that of the KS-640.
        for (const auto& name : central.getPresetNames())
            EXPECT_LE (name.length(), 15);
    }
}
