#include "DownloadUpdate.h"
#include "DownloadTargets.h"
#include "HttpStream.h"
#include "ProductList.h"
#include "device/CentralModel.h"

namespace
{
constexpr int CopyStepBytes = 32768;
// Installers are the largest files offered, far below this.
constexpr juce::int64 MaxDownloadBytes = 256 * 1024 * 1024;
// A stream in progress is cancelled, so the thread ends at once; this only bounds the wait.
constexpr int StopTimeoutMs = 2000;
// 1.0 means "every file is in place": a copy in progress never shows it.
constexpr float MaxProgressWhileCopying = 0.999f;

juce::int64 sizeToCheck (juce::int64 listedSize)
{
    return listedSize > 0 ? listedSize : -1;
}
} // namespace

DownloadUpdate::DownloadUpdate() : juce::Thread ("DownloadUpdate")
{
}

DownloadUpdate::~DownloadUpdate()
{
    signalThreadShouldExit();

    {
        std::lock_guard<std::mutex> lock (mStreamLock);
        if (mActiveStream != nullptr)
            mActiveStream->cancel();
    }

    stopThread (StopTimeoutMs);
}

CentralModel* DownloadUpdate::centralForCheck()
{
    // A check would change the progress and the items under a running download.
    if (isThreadRunning())
        return nullptr;

    return CentralModel::getInstance();
}

std::unique_ptr<juce::XmlElement> DownloadUpdate::fetchProductList (const CentralModel& central)
{
    mProgress = 0.0f;

    const auto address = central.mUpdateServer.trimCharactersAtEnd ("/") + ProductList::Path;
    const auto text = HttpStream::fetch (address, ProductList::MaxBytes);
    if (! text)
        return nullptr;

    return ProductList::parse (*text);
}

void DownloadUpdate::checkApplicationUpdate()
{
    auto* central = centralForCheck();
    if (central == nullptr)
        return;

    const auto list = fetchProductList (*central);
    const auto entry = list != nullptr ? ProductList::readApplication (*list) : std::nullopt;
    if (! entry)
        return;

    for (int i = 0; i < 3; ++i)
        central->mServerAppVersion[i] = entry->mVersion[i];

    const auto target = DownloadTargets::targetOf (central->mDownloadFolder, entry->mUrl);
    if (! ProductList::isNewerApplication (entry->mVersion) || target == juce::File())
        return;

    // An installer is always fetched anew, so the file started is one this run has checked.
    if (target.existsAsFile())
        target.deleteFile();

    addItem ({ UpdateKind::Application, juce::URL (entry->mUrl), target, entry->mName, entry->mDescription });
}

void DownloadUpdate::checkFirmwareUpdate()
{
    auto* central = centralForCheck();
    if (central == nullptr)
        return;

    const auto model = central->mDeviceModel.load();
    const auto list = fetchProductList (*central);
    const auto entry = list != nullptr ? ProductList::readFirmware (*list, model) : std::nullopt;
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
    }

    for (auto& item : items)
    {
        // A KS-640 fetches both parts anew; an HR-310 keeps what it has.
        if (model == DeviceModel::KS640 && item.mTargetFile.existsAsFile())
            item.mTargetFile.deleteFile();

        addItem (std::move (item));
    }
}

void DownloadUpdate::checkImpulseUpdates()
{
    auto* central = centralForCheck();
    if (central == nullptr)
        return;

    const auto list = fetchProductList (*central);
    if (list == nullptr)
        return;

    for (const auto& entry : ProductList::readImpulses (*list))
    {
        const auto target = DownloadTargets::childOf (central->mFactoryImpulseFolder, entry.mName + ".spk");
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
    if (isThreadRunning())
        return false;

    mStartRequested = 1;
    return startThread();
}

void DownloadUpdate::run()
{
    if (mStartRequested.exchange (0) == 1)
        downloadItems();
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
        const auto& target = items[(size_t) i].mTargetFile;
        const auto outcome = target != juce::File() && target.exists()    ? Outcome::AlreadyPresent
                             : downloadItem (items[(size_t) i], i, count) ? Outcome::Fetched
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
    if (target == juce::File() || target.exists())
        return false;

    HttpStream stream (item.mUrl.toString (true));

    {
        std::lock_guard<std::mutex> lock (mStreamLock);
        if (threadShouldExit())
            return false;

        mActiveStream = &stream;
    }

    const juce::ScopeGuard forgetStream { [this]
                                          {
                                              std::lock_guard<std::mutex> lock (mStreamLock);
                                              mActiveStream = nullptr;
                                          } };

    if (! stream.open())
        return false;

    // Without a declared length a cut-off body could not be told from a whole one.
    const auto length = stream.getDeclaredLength();
    if (length < 0 || length > MaxDownloadBytes || (item.mSize >= 0 && length != item.mSize))
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    juce::HeapBlock<char> buffer (CopyStepBytes);

    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        for (juce::int64 position = 0; position < length;)
        {
            const auto wanted = (int) juce::jmin<juce::int64> (CopyStepBytes, length - position);
            const int got = stream.read (buffer, wanted);

            if (got <= 0 || threadShouldExit() || ! out.write (buffer, (size_t) got))
                return false;

            position += got;
            const auto progress = ((double) position / (double) length + index) / count;
            mProgress = juce::jmin (MaxProgressWhileCopying, (float) progress);
        }

        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // The body must end where the server said it would, and the transfer end without error.
    if (stream.read (buffer, 1) != 0 || ! stream.hasEndedCleanly())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

void DownloadUpdate::clearItems()
{
    if (isThreadRunning())
        return;

    std::lock_guard<std::mutex> lock (mItemsLock);
    mItems.clear();
    mOutcomes.clear();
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
