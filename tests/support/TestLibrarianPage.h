#pragma once

#include "librarians/LibrarianFrame.h"
#include <vector>

/** A small librarian page for the frame's tests: a Pello cabinet list of named slots, the
    files of a folder, and erase, move and write steps. Erases and moves go to the writer (the
    device answers them with its done flag); a write only reads its file, so a missing one
    sends nothing. Every step it sends is logged. */
class TestLibrarianPage : public juce::Component,
                          public LibrarianPage
{
public:
    struct Sent
    {
        int mKind;
        int mSlot;
        int mSecondSlot;
        bool operator== (const Sent& other) const
        {
            return mKind == other.mKind && mSlot == other.mSlot && mSecondSlot == other.mSecondSlot;
        }
    };

    /** The central model's Pello, its writer and reader and the messages as the context
        gives them; the files of the folder, and usedSlots named device slots. */
    TestLibrarianPage (const PageContext& context, const juce::File& folder, int usedSlots);
    ~TestLibrarianPage() override { mFrame.pageGoingAway(); }

    int fillDeviceList (juce::Array<LibraryItem>& rows) override;
    void fillFileList (juce::Array<LibraryItem>& rows) override;
    void deviceListDropped (const LibrarianDrop& drop) override;
    juce::String getDeviceEraseQuestion() const override;
    juce::String getEraseTitle() const override { return "Erase impulse"; }
    void queueDeviceErase (const juce::Array<LibraryItem>& rows) override;
    juce::String getFileEraseQuestion() const override;
    void listModeChosen (int mode) override { mFrame.setListMode (mode); }
    FolderChoice getFolderChoice() const override { return FolderChoice::UserImpulses; }
    void closePage() override { ++mCloseRequests; }
    juce::String getTitle() const override { return "MEMORY MANAGER"; }
    bool showsTimeLeft() const override { return true; }

    Outcome sendStep (TransferOperation& step) override;
    float getStepProgress() override { return mProgress; }
    void resetStepProgress() override { mProgress = 0.0f; }
    bool closeRun() override;
    int getDefaultDuration (int) const override { return mDefaultDurationMs; }

    void resized() override { mFrame.setBounds (getLocalBounds()); }

    /** The slots the test device holds, in order. */
    juce::StringArray mSlotNames;
    juce::File mFolder;
    std::vector<Sent> mSent;
    int mCloseRequests = 0;
    int mClosingTicks = 0; // ticks of the closing phase so far
    bool mHoldClosing = false; // the end of the run waits for an answer that does not come
    float mProgress = 0.0f;
    int mDefaultDurationMs = 4000;
    PageContext mContext;
    LibrarianFrame mFrame;
};
