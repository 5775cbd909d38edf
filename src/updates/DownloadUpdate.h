#pragma once

#include "UpdateItem.h"
#include <atomic>
#include <juce_core/juce_core.h>
#include <mutex>
#include <vector>

class HttpStream;
class CentralModel;

/** Asks the maker's product list what is new and downloads what the user accepts.

    The three checks run on the caller's (message) thread, each against a fresh copy of the
    list, and append their offers to the items. A download is one run of the thread: it
    fetches every item whose target is missing, each through a temporary file that replaces
    the target only when the whole body arrived. Checks and clearing are skipped while a
    download runs, which works on its own copy of the items. */
class DownloadUpdate : public juce::Thread
{
public:
    DownloadUpdate();
    /** Stops a running download promptly; its partial file is removed. */
    ~DownloadUpdate() override;

    /** Offers a newer installer of this program: at most one item. */
    void checkApplicationUpdate();
    /** Offers a newer firmware for the connected model: at most two items (part A first). */
    void checkFirmwareUpdate();
    /** Offers every listed factory impulse missing from the factory impulse folder. */
    void checkImpulseUpdates();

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

    /** Requests a download and starts the thread; false while one still runs. */
    bool startDownload();
    bool isDownloading() const { return isThreadRunning(); }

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
    /** 1: the next run downloads. */
    std::atomic<int> mStartRequested { 0 };

private:
    /** The central model when a check may run now. */
    CentralModel* centralForCheck();
    std::unique_ptr<juce::XmlElement> fetchProductList (const CentralModel& central);
    void addItem (UpdateItem item);
    bool downloadItem (const UpdateItem& item, int index, int count);

    mutable std::mutex mItemsLock;
    std::vector<UpdateItem> mItems;
    std::vector<Outcome> mOutcomes; // by item, under mItemsLock

    std::mutex mStreamLock;
    HttpStream* mActiveStream = nullptr; // the download thread's open stream, for cancelling

    JUCE_DECLARE_NON_COPYABLE (DownloadUpdate)
};
