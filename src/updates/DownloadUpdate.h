#pragma once

#include "UpdateItem.h"
#include <atomic>
#include <juce_core/juce_core.h>
#include <memory>
#include <mutex>
#include <vector>

class CentralModel;

/** Asks the maker's product list what is new and downloads what the user accepts.

    Its thread does one job at a time and then waits for the next: it fetches the product list
    (once per round of checks, within a total deadline), or it downloads. The checks then run on the message thread
    against that fetched list, with no network, and append their offers to the items. A
    download fetches every item whose target is missing (or that is fetched anew), each
    through a temporary file that replaces the target only when the whole body arrived.
    Checks and clearing are skipped while the thread runs; a download works on its own copy
    of the items. The thread alone touches its connection: ending it is a flag it looks at
    every slice of its waits. */
class DownloadUpdate : public juce::Thread
{
public:
    DownloadUpdate();
    /** Stops a running fetch or download promptly; a partial file is removed. */
    ~DownloadUpdate() override;

    enum class ListState
    {
        NotFetched, // this round has not asked for the list yet
        Fetching,
        Fetched // the answer came: the list, or nothing when it failed
    };

    /** Starts fetching "/products.xml" from server on the thread; false while the thread
        runs. */
    bool startListFetch (const juce::String& server);
    ListState getListState() const { return mListState; }
    /** Forgets the fetched list: the next round fetches it anew. */
    void forgetList();
    /** Whether the last fetch was ended by the thread's stop flag. */
    bool wasListFetchStopped() const { return mListFetchStopped; }
    /** Why the fetched list could not be read, naming its address; empty when it was read (or
        nothing was fetched). */
    juce::String getListProblem() const;

    /** Offers a newer installer of this program from the fetched list: at most one item. */
    void checkApplicationUpdate();
    /** Offers a newer firmware for the connected model: at most two items (part A first). */
    void checkFirmwareUpdate();
    /** Offers every listed factory impulse missing from the factory impulse folder; those
        whose name cannot be a file name are left out, each with the reason. */
    void checkImpulseUpdates();
    /** The impulses the last impulse check left out for their names: "name: reason". */
    juce::StringArray getRefusedImpulses() const;

    /** What the last download did with an item. */
    enum class Outcome
    {
        NotRun, // no download has taken it yet
        Fetched, // fetched whole, with its status and size checked
        AlreadyPresent, // its target existed, so it was not fetched
        Failed // refused, cut short or not written: its target was left as it was
    };

    /** The outcome of the item at index in the last download; NotRun outside the list. */
    Outcome getOutcome (int index) const;

    /** Requests a download and starts the thread; false while the thread still works. */
    bool startDownload();
    bool isDownloading() const { return mBusy && mJob == Job::Download; }
    /** A fetch or a download is under way. */
    bool isBusy() const { return mBusy; }

    void run() override;
    /** Fetches the items in order, skipping those whose target exists or that fail. */
    void downloadItems();

    // The offers, handed out as copies
    void clearItems();
    int getItemCount() const;
    /** The item at index, or an empty item outside the list. */
    UpdateItem getItem (int index) const;
    std::vector<UpdateItem> getItems() const;

    /** 0..1; below 1 until the last file is in place, 1.0 at the end of a download. */
    std::atomic<float> mProgress { 0.0f };

private:
    enum class Job
    {
        None,
        FetchList,
        Download
    };

    /** The central model and the fetched list when a check may run now. */
    CentralModel* centralForCheck (std::shared_ptr<const juce::XmlElement>& list) const;
    void fetchList();
    void addItem (UpdateItem item);
    bool downloadItem (const UpdateItem& item, int index, int count);
    bool startJob (Job job);

    std::atomic<Job> mJob { Job::None };
    std::atomic<bool> mBusy { false }; // from the start of a job until its results are out
    std::atomic<bool> mJobPending { false }; // a job was started and the thread has not taken it yet
    std::atomic<ListState> mListState { ListState::NotFetched };
    std::atomic<bool> mListFetchStopped { false };

    mutable std::mutex mItemsLock;
    std::vector<UpdateItem> mItems;
    std::vector<Outcome> mOutcomes; // by item, under mItemsLock
    juce::StringArray mRefusedImpulses; // under mItemsLock
    juce::String mServer; // under mItemsLock
    std::shared_ptr<const juce::XmlElement> mList; // under mItemsLock
    juce::String mListProblem; // under mItemsLock

    JUCE_DECLARE_NON_COPYABLE (DownloadUpdate)
};
