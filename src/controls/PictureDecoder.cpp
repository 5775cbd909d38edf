/*
 * Lists the undecoded pictures while constructing, then decodes them in turn on a worker thread
 * and posts the waiting callbacks to the message thread. Setting mDone and taking the waiting list
 * happen under one lock, so a callback is either queued in time for run or posted by whenDone
 * itself. finish must come before destruction; a decoder it could not end goes to keepUntilExit.
 */
#include "PictureDecoder.h"
#include "EmbeddedImageLoading.h"

namespace
{
std::vector<EmbeddedImage> picturesToDecode()
{
    std::vector<EmbeddedImage> pictures;
    for (const auto& picture : getEveryEmbeddedPicture())
        if (! isEmbeddedImageDecoded (picture))
            pictures.push_back (picture);
    return pictures;
}
} // namespace

PictureDecoder::PictureDecoder()
    : juce::Thread ("Picture decoding"),
      mPictures (picturesToDecode())
{
    if (mPictures.empty())
        mDone = true;
    else
        startThread();
}

PictureDecoder::~PictureDecoder()
{
    jassert (! isThreadRunning());
}

void PictureDecoder::whenDone (std::function<void()> onDone)
{
    {
        std::lock_guard<std::mutex> lock (mLock);
        if (mFinished)
            return;
        if (! mDone)
        {
            mWaiting.push_back (std::move (onDone));
            return;
        }
    }

    juce::MessageManager::callAsync (std::move (onDone));
}

bool PictureDecoder::finish (int timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock (mLock);
        mFinished = true;
        mWaiting.clear();
    }

    signalThreadShouldExit();
    return waitForThreadToExit (timeoutMs);
}

void PictureDecoder::keepUntilExit (std::unique_ptr<PictureDecoder> decoder)
{
    // Never destroyed: the program's end must not wait for a picture either.
    static std::mutex lock;
    static auto* kept = new std::vector<std::unique_ptr<PictureDecoder>>();

    std::lock_guard<std::mutex> guard (lock);
    kept->push_back (std::move (decoder));
}

void PictureDecoder::run()
{
    for (const auto& picture : mPictures)
    {
        // Tested only between pictures, so a stop request takes effect after the current one and
        // finish can time out meanwhile.
        if (threadShouldExit())
            return;
        loadEmbeddedImage (picture);
    }

    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard<std::mutex> lock (mLock);
        mDone = true;
        if (mFinished)
            return;
        // Takes the callbacks out so that they are posted after mLock is released.
        waiting.swap (mWaiting);
    }

    for (auto& onDone : waiting)
        juce::MessageManager::callAsync (std::move (onDone));
}
