#include "EmbeddedImageLoading.h"
#include <map>
#include <mutex>

namespace
{
/** Every picture decoded so far, by the address of its data. Decoding happens outside the lock,
    so a thread that finds a picture decoded never waits for another one's decoding. */
class DecodedPictures
{
public:
    juce::Image find (const EmbeddedImage& picture)
    {
        std::lock_guard<std::mutex> lock (mLock);
        const auto found = mPictures.find (picture.mData);
        return found != mPictures.end() ? found->second : juce::Image();
    }

    /** Keeps the picture unless another thread decoded it meanwhile; the one kept. */
    juce::Image keep (const EmbeddedImage& picture, const juce::Image& decoded)
    {
        std::lock_guard<std::mutex> lock (mLock);
        return mPictures.emplace (picture.mData, decoded).first->second;
    }

    void clear()
    {
        std::map<const char*, juce::Image> released;
        {
            std::lock_guard<std::mutex> lock (mLock);
            released.swap (mPictures);
        }
    }

private:
    std::mutex mLock;
    std::map<const char*, juce::Image> mPictures; // under mLock
};

// Never destroyed: a decoder the shut-down could not wait for may still keep a picture.
DecodedPictures& decodedPictures()
{
    static auto* pictures = new DecodedPictures();
    return *pictures;
}
} // namespace

juce::Image loadEmbeddedImage (const EmbeddedImage& picture)
{
    if (picture.mData == nullptr || picture.mSize <= 0)
        return {};

    auto& pictures = decodedPictures();
    if (auto found = pictures.find (picture); found.isValid())
        return found;

    const auto decoded = juce::ImageFileFormat::loadFrom (picture.mData, (size_t) picture.mSize);
    return decoded.isValid() ? pictures.keep (picture, decoded) : decoded;
}

bool isEmbeddedImageDecoded (const EmbeddedImage& picture)
{
    return picture.mData != nullptr && decodedPictures().find (picture).isValid();
}

void releaseDecodedPictures()
{
    decodedPictures().clear();
}
