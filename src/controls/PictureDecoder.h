#pragma once

#include "data/EmbeddedImage.h"
#include <atomic>
#include <functional>
#include <juce_events/juce_events.h>
#include <memory>
#include <mutex>
#include <vector>

/** Decodes every embedded picture not yet decoded on a thread of its own ("Picture decoding"),
    so that a page built on the message thread finds its pictures decoded (loadEmbeddedImage)
    instead of decoding them there. It starts at once, and is done at once when every picture
    was decoded before. */
class PictureDecoder : private juce::Thread
{
public:
    PictureDecoder();
    /** Only once finish has returned true: a decoding under way is never cut short. */
    ~PictureDecoder() override;

    /** Every picture is decoded. Any thread. */
    bool isDone() const { return mDone; }

    /** Posts onDone to the message thread once every picture is decoded (at once when they
        are); nothing once finish was called. Any thread. */
    void whenDone (std::function<void()> onDone);

    /** Ends the thread after the picture it is decoding, waiting up to timeoutMs (the
        shut-down), and posts nothing more. False when that picture took longer: the object
        must then be handed to keepUntilExit. */
    bool finish (int timeoutMs);

    /** Keeps a decoder that finish could not end until the program exits: it is never deleted
        running. */
    static void keepUntilExit (std::unique_ptr<PictureDecoder> decoder);

private:
    void run() override;

    const std::vector<EmbeddedImage> mPictures; // the ones not decoded when it started
    std::atomic<bool> mDone { false };

    std::mutex mLock;
    std::vector<std::function<void()>> mWaiting; // under mLock
    bool mFinished = false; // under mLock: nothing more is posted

    JUCE_DECLARE_NON_COPYABLE (PictureDecoder)
};
