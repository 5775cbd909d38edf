#pragma once

#include "SimulatedDeviceState.h"
#include "SimulatedFirmwareLoader.h"
#include "SimulatedTransferReceiver.h"
#include "device/protocol/DeviceProtocol.h"
#include <functional>
#include <optional>
#include <vector>

struct HostCommand;

/** How a simulated device answers the host: what it sends back for each command, after each
    finished transfer, when a control is turned on the device itself, and its periodic status.

    The device calls these with its state lock held. Where the protocol leaves the device's
    behaviour open, a simulated device does this:
    - Pello/Orlo: StartupQuery10 sends the 25 preset values of the edit buffer and
      StartupQuery11 its set-up values, each as a parameter change. Selecting a preset (set-up
      value 3, wire number 28) loads it into the edit buffer and reports the 25 new values.
    - Pello/Orlo: RequestList sends, per bank, a list count and every entry (cabinet slots in two
      parts when present), then one list-ready reply naming the requested bank (7 for all).
    - Pello/Orlo: every preset and impulse operation, FinishRun and the end of a transfer are
      answered with reply 13; the firmware loader reports its progress in ten steps first, then
      runs the new firmware and sends its device information in normal mode.
      PresetImpulseName applies to the next preset block the host writes; RequestPreset sends
      that name (reply 15) before the block.
    - HR-310/KS-640: the dump sends the edit buffer's blocks, the values no block carries, the
      preset names and the list (count, then the present slots). A device in its loader sends
      no dump. SelectPreset and SetCompare send the new edit buffer's blocks before their reply;
      compare on plays the stored preset, compare off the edits again. HoldStore stores the edit
      buffer into the selected preset. Save {115} is answered with progress {1, 3}; erasing,
      moving or writing an impulse with progress {1, 3} and a fresh list.
    - Moves of presets and impulses take the item out and insert it at the target, shifting the
      ones between; an erased impulse is taken out and the ones after it move up; a reset preset gets its factory content back. StartupQuery10/11 and
      HoldStore send no reply; EnterFirmwareUpdate restarts a Pello/Orlo into its loader and is
      ignored by the HR-310 and KS-640, whose loader is entered with their PROGRAM button and
      which restart out of it once the second firmware half has arrived.
    - WriteSerial is taken only by a device without a serial, which then restarts under it.
*/
class SimulatedAnswers
{
public:
    struct Actions
    {
        /** Queues a report for the host after the device's latency plus delayMs. */
        std::function<void (const HidReport& report, int delayMs)> mSend;
        /** The device restarts after delayMs: its connections end, change (when given) is
            applied while it is gone, and it enumerates afresh. */
        std::function<void (int delayMs, std::function<void (SimulatedDeviceState&)> change)> mRestart;
    };

    SimulatedAnswers (SimulatedDeviceState& state, Actions actions);

    /** The device took a host report (the state already holds what it carried). */
    void hostReportTaken (const HidReport& report);

    /** A transfer was received whole; the device reports the operation done. */
    void transferFinished (const ReceivedTransfer& transfer);

    /** A control turned on the device itself: the row's new value, in device form. */
    void changeParameterOnDevice (int row, int value);

    /** The next periodic status report; none while the device runs its loader. */
    std::optional<HidReport> nextStatusReport();

    /** The name of the impulse a preset uses, as the host last wrote it (or the factory one). */
    juce::String getPresetImpulseName (int slot) const;

private:
    /** Device information in any mode; the rest only in normal operation. */
    void answerCommand (const HostCommand& command, const HidReport& report);
    /** Copy, move, reset and erase, alike on both families; false for any other command. */
    bool answerMemoryCommand (const HostCommand& command);
    void answerPelloCommand (const HostCommand& command, const HidReport& report);
    void answerHRCommand (const HostCommand& command, const HidReport& report);
    void sendPelloLists (int bank);
    void sendDump();
    void sendEditBufferBlocks();
    void sendOperationDone();
    void sendHRListAfterOperation();
    void selectPelloPreset (int slot);
    void selectHRPreset (int slot);
    void setCompare (int value);
    void resetPreset (int slot);
    void eraseImpulse (int slot, int bank);
    void moveImpulse (int from, int to, int bank);
    void movePreset (int from, int to);
    void copyPreset (int from, int to);
    void loadPresetIntoEditBuffer (int slot);
    void storeEditBufferIntoPreset (int slot);
    bool writeSerial (const HostCommand& command);

    void send (const HidReport& report, int delayMs = 0);
    void send (const std::vector<HidReport>& reports);

    void firmwareReceived (const ReceivedTransfer& transfer);

    SimulatedDeviceState& mState;
    Actions mActions;
    SimulatedFirmwareLoader mFirmwareLoader;
    std::array<juce::String, PresetSlotCount + 1> mPresetImpulseNames; // slot 100: edit buffer
    juce::String mPendingImpulseName;
    bool mHasPendingImpulseName = false;
    bool mComparing = false;
    std::array<int, 256> mEditsDuringCompare {};
    int mStatusPhase = 0;
};
