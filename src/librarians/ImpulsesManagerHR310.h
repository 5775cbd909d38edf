#pragma once

#include "ImpulsesPageBase.h"
#include "ManagerModeScope.h"

/** The memory manager of the HR-310 and KS-640: the Pello page with two lists of 50 (the
    cabinet slots, and one user bank that the device numbers 50 to 99). The device is in its
    manager mode while the page stands; files go to it as they are stored, recordings as 96 kHz
    images; a step is finished only by the device's next list. */
class ImpulsesManagerHR310 : public ImpulsesPageBase
{
public:
    static constexpr int ListCapacity = HRFamilyListSize;
    /** The wire slot of user position 0. */
    static constexpr int UserSlotOffset = HRFamilyListSize;

    explicit ImpulsesManagerHR310 (const PageContext& context);

    // LibrarianPage
    void engineTick() override;

    // LibrarianSteps
    void runTicking() override;
    bool isStepAnswered (DeviceReader& reader) override;
    float getStepProgress() override;
    void resetStepProgress() override;
    bool closeRun() override;
    int getDefaultDuration (int kind) const override;
    int getAnswerLimitMs (const TransferOperation& step) const override;
    bool checksProgressEstimate() const override { return true; }

protected:
    int getCapacity (int) const override { return ListCapacity; }
    int getNameLength (int) const override;
    int getWireSlot (int position) const override;
    bool sendFile (const TransferOperation& step) override;
    bool sendConverted (const TransferOperation& step, std::shared_ptr<const juce::MemoryBlock> data) override;
    void aboutToSend() override;

private:
    ManagerModeScope mManagerMode { mContext };
    juce::int64 mListTimeAtSend = 0;
    bool mBusyShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImpulsesManagerHR310)
};
