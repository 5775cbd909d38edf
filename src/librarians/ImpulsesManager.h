#pragma once

#include "ImpulsesPageBase.h"

/** The memory manager of the Pello and Orlo: the 32 cabinet slots or one of the four user
    banks of 128 beside the matching files. Cabinet files go to the device as 48 kHz images,
    user impulse files and recordings through their conversions. It also writes the impulse the
    editor asked to send as a preview into the first free slot, and then closes itself. */
class ImpulsesManager : public ImpulsesPageBase
{
public:
    static constexpr int CabinetCapacity = PelloCabinetSlotCount;
    static constexpr int BankCapacity = UserBankSize;

    explicit ImpulsesManager (const PageContext& context);

    /** The preview still waits for a free slot (or for its "Send preview" message). */
    bool isPreviewPending() const { return mPreviewPending; }

    // LibrarianPage
    void engineTick() override;

    // LibrarianSteps
    float getStepProgress() override;
    void resetStepProgress() override;
    bool closeRun() override;
    int getDefaultDuration (int kind) const override;
    int getAnswerLimitMs (const TransferOperation& step) const override;

protected:
    int getCapacity (int listMode) const override;
    int getNameLength (int listMode) const override;
    bool sendFile (const TransferOperation& step) override;
    bool sendConverted (const TransferOperation& step, std::shared_ptr<const juce::MemoryBlock> data) override;
    void freeSlotReached (int slot, const juce::Array<LibraryItem>& rows) override;

private:
    /** The cabinet file as a full 48 kHz image with its sums, or nothing when it is refused. */
    std::shared_ptr<const juce::MemoryBlock> makeCabinetImage (const juce::File& file) const;
    void selectPreviewFile();

    enum class Closing
    {
        NotStarted,
        FinishSent, // waiting for the device to finish the run
        ListRequested // waiting for the list of the shown bank
    };

    bool mPreviewPending = false;
    bool mPreviewRefused = false; // its name is on the device already: refused on the next tick
    juce::File mPreviewFile;
    Closing mClosing = Closing::NotStarted;
    juce::int64 mListTimeAtRequest = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImpulsesManager)
};
