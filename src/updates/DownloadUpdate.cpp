#include "DownloadUpdate.h"
#include "DownloadTargets.h"
#include "HttpStream.h"
#include "ProductList.h"
#include "data/AtomicFile.h"
#include "device/CentralModel.h"

namespace
{
// The progress moves by whole steps of this many bytes (and at the end of a file).
constexpr juce::int64 ProgressStepBytes = 32768;
// Installers are the largest files offered, far below this.
constexpr juce::int64 MaxDownloadBytes = 256 * 1024 * 1024;
// The thread looks at its stop flag every slice of its waits; this only bounds the wait.
constexpr int StopTimeoutMs = 2000;
// 1.0 means "every file is in place": a copy in progress never shows it.
constexpr float MaxProgressWhileCopying = 0.999f;
// Every write reports its own failure, and nothing is left to flush when the body is complete.
constexpr size_t NoBuffer = 0;

juce::int64 sizeToCheck (juce::int64 listedSize)
{
    return listedSize > 0 ? listedSize : -1;
}

/** Writes a body to a file as it arrives, checking its declared length and counting the
    progress of one item among count. */
class FileReceiver : public HttpStream::Receiver
{
public:
    FileReceiver (const juce::File& file, juce::int64 expectedSize, int index, int count, std::atomic<float>& progress)
        : mOut (file, NoBuffer), mExpectedSize (expectedSize), mIndex (index), mCount (count), mProgress (progress)
    {
    }

    bool head (juce::int64 declaredLength) override
    {
        // Without a declared length a cut-off body could not be told from a whole one.
        mLength = declaredLength;
        return mOut.openedOk() && declaredLength >= 0 && declaredLength <= MaxDownloadBytes
               && (mExpectedSize < 0 || declaredLength == mExpectedSize);
    }

    bool body (const void* data, size_t size) override
    {
        mReceived += (juce::int64) size;
        if (mReceived > mLength || ! mOut.write (data, size))
            return false;

        const auto shown = mReceived == mLength ? mReceived : mReceived - mReceived % ProgressStepBytes;
        if (shown > 0)
        {
            const auto progress = ((double) shown / (double) mLength + mIndex) / mCount;
            mProgress = juce::jmin (MaxProgressWhileCopying, (float) progress);
        }
        return true;
    }

    /** The whole declared body is in the file (it is put on the disk as it is put in place). */
    bool finish() const
    {
        return mLength >= 0 && mReceived == mLength && ! mOut.getStatus().failed();
    }

private:
    juce::FileOutputStream mOut;
    const juce::int64 mExpectedSize;
    const int mIndex, mCount;
    std::atomic<float>& mProgress;
    juce::int64 mLength = -1, mReceived = 0;
};
} // namespace

DownloadUpdate::DownloadUpdate() : juce::Thread ("DownloadUpdate")
{
}

DownloadUpdate::~DownloadUpdate()
{
    stopThread (StopTimeoutMs);
}

bool DownloadUpdate::startJob (Job job)
{
    if (mBusy)
        return false;

    mJob = job;
    mBusy = true;
    mJobPending = true;

    // The thread stays for the next job once it has done one: it is woken, never waited for.
    if (isThreadRunning() || startThread())
    {
        notify();
        return true;
    }

    mBusy = mJobPending = false;
    return false;
}

bool DownloadUpdate::startListFetch (const juce::String& server)
{
    if (mBusy)
        return false;

    {
        std::lock_guard<std::mutex> lock (mItemsLock);
        mServer = server;
        mList = nullptr;
        mListProblem.clear();
    }

    mListState = ListState::Fetching;
    if (startJob (Job::FetchList))
        return true;

    mListState = ListState::Fetched;
    return false;
}

void DownloadUpdate::forgetList()
{
    // A fetch under way is this round's answer already.
    if (mBusy && mJob == Job::FetchList)
        return;

    std::lock_guard<std::mutex> lock (mItemsLock);
    mList = nullptr;
    mListProblem.clear();
    mListState = ListState::NotFetched;
}

juce::String DownloadUpdate::getListProblem() const
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    return mListProblem;
}

void DownloadUpdate::fetchList()
{
    juce::String server;
    {
        std::lock_guard<std::mutex> lock (mItemsLock);
        server = mServer;
    }

    std::shared_ptr<const juce::XmlElement> list;
    juce::String problem;
    bool stopped = false;
    if (server.isNotEmpty())
    {
        const auto address = server.trimCharactersAtEnd ("/") + ProductList::Path;
        const auto text = HttpStream::fetch (
            address, ProductList::MaxBytes, HttpStream::ProductListLimits, [this]
            { return threadShouldExit(); },
            &problem);
        stopped = threadShouldExit();
        if (text)
        {
            list = ProductList::parse (*text, &problem);
            if (list == nullptr)
                problem = "the answer is not a product list (" + problem + ")";
        }

        if (list == nullptr && ! stopped)
            problem = "The product list at " + address + " could not be read: " + problem + ".";
    }

    {
        std::lock_guard<std::mutex> lock (mItemsLock);
        mList = std::move (list);
        mListProblem = problem;
    }

    mListFetchStopped = stopped;
    mListState = ListState::Fetched;
}

CentralModel* DownloadUpdate::centralForCheck (std::shared_ptr<const juce::XmlElement>& list) const
{
    // A check would change the items under a running download.
    if (isDownloading())
        return nullptr;

    {
        std::lock_guard<std::mutex> lock (mItemsLock);
        list = mList;
    }

    return list != nullptr ? CentralModel::getInstance() : nullptr;
}

void DownloadUpdate::checkApplicationUpdate()
{
    std::shared_ptr<const juce::XmlElement> list;
    auto* central = centralForCheck (list);
    if (central == nullptr)
        return;

    const auto entry = ProductList::readApplication (*list);
    if (! entry)
        return;

    for (int i = 0; i < 3; ++i)
        central->mServerAppVersion[i] = entry->mVersion[i];

    const auto target = DownloadTargets::targetOf (central->mDownloadFolder, entry->mUrl);
    if (! ProductList::isNewerApplication (entry->mVersion) || target == juce::File())
        return;

    // An installer is always fetched anew, so the file started is one this run has checked;
    // the one on the disk stays until the new one has arrived whole.
    UpdateItem item { UpdateKind::Application, juce::URL (entry->mUrl), target, entry->mName, entry->mDescription };
    item.mFetchAnew = true;
    addItem (std::move (item));
}

void DownloadUpdate::checkFirmwareUpdate()
{
    std::shared_ptr<const juce::XmlElement> list;
    auto* central = centralForCheck (list);
    if (central == nullptr)
        return;

    const auto model = central->mDeviceModel.load();
    const auto entry = ProductList::readFirmware (*list, model);
    if (! entry)
        return;

    central->mServerFirmwareVersion[0] = entry->mMajor;
    central->mServerFirmwareVersion[1] = entry->mMinor;

    const auto device = central->mDeviceVersion.load();
    if (! ProductList::isNewerFirmware (device.getFirmwareMajor(), device.getFirmwareMinor(), entry->mMajor, entry->mMinor))
        return;

    // One "filesize" cannot describe both parts of a pair: it checks a lone ".fwu" only.
    const auto size = entry->mUrls.size() == 1 ? sizeToCheck (entry->mFileSize) : -1;

    std::vector<UpdateItem> items;
    for (const auto& url : entry->mUrls)
    {
        const auto target = DownloadTargets::targetOf (central->mDownloadFolder, url);
        if (target == juce::File())
            return; // half a pair is of no use

        items.push_back ({ UpdateKind::Firmware, juce::URL (url), target, entry->mName, entry->mDescription, size });

        // A KS-640 fetches both parts anew; an HR-310 keeps what it has.
        items.back().mFetchAnew = model == DeviceModel::KS640;
    }

    for (auto& item : items)
        addItem (std::move (item));
}

void DownloadUpdate::checkImpulseUpdates()
{
    std::shared_ptr<const juce::XmlElement> list;
    auto* central = centralForCheck (list);
    if (central == nullptr)
        return;

    juce::StringArray refused;
    const juce::ScopeGuard keepRefused { [&]
                                         {
                                             std::lock_guard<std::mutex> lock (mItemsLock);
                                             mRefusedImpulses = refused;
                                         } };

    for (const auto& entry : ProductList::readImpulses (*list))
    {
        if (const auto problem = DownloadTargets::safeNameProblem (entry.mName); problem.isNotEmpty())
        {
            // Shown in the prompt: control characters are not written out.
            auto shown = entry.mName.substring (0, MaxServerTextLength);
            for (int i = 0; i < shown.length(); ++i)
                if (shown[i] < ' ' || (shown[i] >= 0x7f && shown[i] <= 0x9f))
                    shown = shown.replaceSection (i, 1, "?");
            refused.add (shown + ": " + problem);
            continue;
        }

        const auto target = DownloadTargets::childOfSafeName (central->mFactoryImpulseFolder, entry.mName + ".spk");
        if (! DownloadTargets::isAllowedAddress (entry.mUrl) || target == juce::File() || target.exists())
            continue;

        UpdateItem item { UpdateKind::Impulse, juce::URL (entry.mUrl), target, entry.mName, entry.mDescription, sizeToCheck (entry.mFileSize) };
        item.mChecksum[0] = entry.mChecksum[0];
        item.mChecksum[1] = entry.mChecksum[1];
        addItem (std::move (item));
    }
}

bool DownloadUpdate::startDownload()
{
    return startJob (Job::Download);
}

void DownloadUpdate::run()
{
    while (! threadShouldExit())
    {
        if (! mJobPending.exchange (false))
        {
            wait (-1);
            continue;
        }

        if (mJob == Job::FetchList)
            fetchList();
        else if (mJob == Job::Download)
            downloadItems();

        mBusy = false;
    }
}

void DownloadUpdate::downloadItems()
{
    mProgress = 0.0f;

    const auto items = getItems();
    const int count = (int) items.size();

    {
        std::lock_guard<std::mutex> lock (mItemsLock);
        mOutcomes.assign (items.size(), Outcome::NotRun);
    }

    for (int i = 0; i < count && ! threadShouldExit(); ++i)
    {
        const auto& item = items[(size_t) i];
        const auto outcome = item.mTargetFile != juce::File() && item.mTargetFile.exists() && ! item.mFetchAnew ? Outcome::AlreadyPresent
                             : downloadItem (item, i, count)                                                    ? Outcome::Fetched
                                                                                                                : Outcome::Failed;

        std::lock_guard<std::mutex> lock (mItemsLock);
        if (i < (int) mOutcomes.size())
            mOutcomes[(size_t) i] = outcome;
    }

    if (! threadShouldExit())
        mProgress = 1.0f;
}

bool DownloadUpdate::downloadItem (const UpdateItem& item, int index, int count)
{
    const auto& target = item.mTargetFile;
    if (target == juce::File() || target.isDirectory() || (target.exists() && ! item.mFetchAnew))
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        FileReceiver receiver (temporary.getFile(), item.mSize, index, count, mProgress);
        const auto result = HttpStream::get (
            item.mUrl.toString (true), HttpStream::DownloadLimits, [this]
            { return threadShouldExit(); },
            receiver);
        if (result != HttpStream::Result::Complete || ! receiver.finish())
            return false;
    }

    // Whole and checked: in place even when the disk does not confirm it, since it is used at
    // once and can be fetched again.
    return AtomicFile::replaceSynced (temporary) != AtomicFile::Outcome::NotWritten;
}

void DownloadUpdate::clearItems()
{
    if (isDownloading())
        return;

    std::lock_guard<std::mutex> lock (mItemsLock);
    mItems.clear();
    mOutcomes.clear();
    mRefusedImpulses.clear();
}

juce::StringArray DownloadUpdate::getRefusedImpulses() const
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    return mRefusedImpulses;
}

DownloadUpdate::Outcome DownloadUpdate::getOutcome (int index) const
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    return juce::isPositiveAndBelow (index, (int) mOutcomes.size()) ? mOutcomes[(size_t) index] : Outcome::NotRun;
}

int DownloadUpdate::getItemCount() const
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    return (int) mItems.size();
}

UpdateItem DownloadUpdate::getItem (int index) const
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    return juce::isPositiveAndBelow (index, (int) mItems.size()) ? mItems[(size_t) index] : UpdateItem();
}

std::vector<UpdateItem> DownloadUpdate::getItems() const
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    return mItems;
}

void DownloadUpdate::addItem (UpdateItem item)
{
    std::lock_guard<std::mutex> lock (mItemsLock);
    mItems.push_back (std::move (item));
}
