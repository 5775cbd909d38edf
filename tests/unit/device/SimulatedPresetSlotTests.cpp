// The simulated HR-310 and KS-640 keep a slot's name and blocks whichever comes first, and
// answer a request for the slot with its blocks.
#include "device/protocol/HostReports.h"
#include "device/sim/SimulatedDeviceReports.h"
#include "support/DeviceUnderTest.h"
#include <gtest/gtest.h>

// Writes two preset slots in opposite orders, blocks then name for slot 5 and name then blocks for
// slot 6, and expects both to end up complete. It then requests slot 6 and checks the two blocks
// that come back.
TEST (SimulatedPresetSlots, TakeNameAndBlocksInEitherOrderAndAnswerARequest)
{
    for (auto model : { DeviceModel::HR310, DeviceModel::KS640 })
    {
        DeviceUnderTest device (model);
        std::array<int, 70> values {};
        values[13] = 4; // HR-310 microphone A, KS-640 microphone (row 8 holds position 13 on both)

        auto sendBlocks = [&] (int slot)
        {
            device.write (buildHostParameterBlock (model, slot, 0, values.data()));
            // The HR-310's second block continues at value 61, while the KS-640 is given the same
            // values again. Position 13 is in the first block either way.
            device.write (buildHostParameterBlock (model, slot, 1, values.data() + (model == DeviceModel::HR310 ? 61 : 0)));
        };

        sendBlocks (5);
        device.write (buildHostPresetName (5, presetNameCharacters ("first")));
        device.write (buildHostPresetName (6, presetNameCharacters ("second")));
        sendBlocks (6);

        const auto state = device.mDevice->getState();
        const int microphoneRow = model == DeviceModel::HR310 ? 2 : 8;
        for (int slot : { 5, 6 })
            EXPECT_EQ (SimulatedDeviceReports::valueOfRow (model, state.mPresets[(size_t) slot].mValues, microphoneRow), 4) << slot;
        // Names are sent in lower case and held in capitals.
        EXPECT_EQ (state.mPresets[5].mName, "FIRST");
        EXPECT_EQ (state.mPresets[6].mName, "SECOND");

        // Empties the queue first, so that the answer holds just what the request brings.
        device.received();
        device.command ({ 107, 6 });
        const auto answer = device.received();
        ASSERT_EQ (answer.size(), 2u) << getModelDisplayName (model);
        for (int part = 0; part < 2; ++part)
        {
            EXPECT_EQ (answer[(size_t) part][1], (int) InReport::ParameterBlock);
            EXPECT_EQ (answer[(size_t) part][2], 6);
            EXPECT_EQ (answer[(size_t) part][3], part);
        }
        // Values start at byte 4 of the report, so position 13 is byte 17.
        EXPECT_EQ (answer[0][4 + 13], 4);
    }
}
