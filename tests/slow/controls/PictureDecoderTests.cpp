// The picture decoder's thread against the message thread loading the same pictures: every
// picture ends up decoded once and shared, and the decoder stops when told.
#include "controls/EmbeddedImageLoading.h"
#include "controls/PictureDecoder.h"
#include "support/MessageLoopWaits.h"
#include <gtest/gtest.h>

namespace
{
// Far beyond what a loaded machine needs to decode every picture, or to stop after one.
constexpr int DecodeDeadlineMs = 60000;
constexpr int StopWaitMs = 10000;

struct DoneCalls
{
    int mCount = 0;
    bool mOffTheMessageThread = false;
};

std::function<void()> countInto (std::shared_ptr<DoneCalls> calls)
{
    return [calls]
    {
        ++calls->mCount;
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            calls->mOffTheMessageThread = true;
    };
}
} // namespace

TEST (PictureDecoder, DecodesEveryPictureWhileTheMessageThreadLoadsThemToo)
{
    releaseDecodedPictures();
    const auto pictures = getEveryEmbeddedPicture();
    auto calls = std::make_shared<DoneCalls>();

    PictureDecoder decoder;
    decoder.whenDone (countInto (calls));

    // The message thread takes the pictures from the other end meanwhile, as a page built
    // early would, so that both threads decode and keep the same pictures.
    std::vector<juce::Image> loaded;
    for (auto picture = pictures.rbegin(); picture != pictures.rend() && ! decoder.isDone(); ++picture)
        loaded.push_back (loadEmbeddedImage (*picture));

    ASSERT_TRUE (runMessagesUntil ([calls]
                                   { return calls->mCount > 0; },
                                   DecodeDeadlineMs));
    EXPECT_TRUE (decoder.isDone());
    EXPECT_FALSE (calls->mOffTheMessageThread);

    // Each picture is kept once: whoever loaded it first, the other found that one.
    for (size_t index = 0; index < pictures.size(); ++index)
    {
        EXPECT_TRUE (isEmbeddedImageDecoded (pictures[index])) << index;
        const auto image = loadEmbeddedImage (pictures[index]);
        EXPECT_TRUE (image.isValid()) << index;
        if (index >= pictures.size() - loaded.size())
        {
            EXPECT_EQ (image.getPixelData(), loaded[pictures.size() - 1 - index].getPixelData()) << index;
        }
    }

    // Registered once done: posted all the same, and only once.
    decoder.whenDone (countInto (calls));
    EXPECT_TRUE (runPendingMessages());
    EXPECT_EQ (calls->mCount, 2);
    EXPECT_TRUE (decoder.finish (StopWaitMs));
}

TEST (PictureDecoder, IsDoneAtOnceWhenEveryPictureIsDecoded)
{
    for (const auto& picture : getEveryEmbeddedPicture())
        loadEmbeddedImage (picture);

    PictureDecoder decoder;
    EXPECT_TRUE (decoder.isDone());

    auto calls = std::make_shared<DoneCalls>();
    decoder.whenDone (countInto (calls));
    EXPECT_EQ (calls->mCount, 0) << "posted, never called inside whenDone";
    EXPECT_TRUE (runPendingMessages());
    EXPECT_EQ (calls->mCount, 1);
    EXPECT_TRUE (decoder.finish (StopWaitMs));
}

TEST (PictureDecoder, FinishEndsTheThreadAndPostsNothingMore)
{
    releaseDecodedPictures();
    auto calls = std::make_shared<DoneCalls>();

    PictureDecoder decoder;
    decoder.whenDone (countInto (calls));
    ASSERT_TRUE (decoder.finish (StopWaitMs));
    decoder.whenDone (countInto (calls));
    EXPECT_TRUE (runPendingMessages());

    // Told to finish before its last picture, it tells nobody that it is done; only a decoder
    // that was already through could have posted the first call.
    if (! decoder.isDone())
    {
        EXPECT_EQ (calls->mCount, 0);
    }
    EXPECT_LE (calls->mCount, 1);
}
