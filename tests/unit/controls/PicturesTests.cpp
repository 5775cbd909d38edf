/*
 * Decodes the embedded pictures and checks them against two sources: the JSON list in the binary
 * data, and the microphone, power amp and cabinet tables. Pictures are looked up by name, decoded
 * through loadEmbeddedImage and compared with the size expected for them. The decoded images sit
 * in a cache shared by the whole process, which one test empties and refills to see when pixel
 * data is shared. Unknown names and undecodable bytes must end in an invalid image.
 */
#include "controls/EmbeddedImageLoading.h"
#include "data/ModelTables.h"
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <set>

namespace
{
// A failed ASSERT returns from this helper only, so the loop that called it goes on with its next
// picture.
void expectPictureSize (const EmbeddedImage& picture, int width, int height, const juce::String& what)
{
    ASSERT_NE (picture.mData, nullptr) << what;
    const auto image = loadEmbeddedImage (picture);
    ASSERT_TRUE (image.isValid()) << what;
    EXPECT_EQ (image.getWidth(), width) << what;
    EXPECT_EQ (image.getHeight(), height) << what;
}
} // namespace

TEST (Pictures, EveryListedPictureDecodesAtItsListedSize)
{
    const auto list = juce::JSON::parse (juce::String::fromUTF8 (BinaryData::pictures_json, BinaryData::pictures_jsonSize));
    const auto* pictures = list["pictures"].getArray();
    ASSERT_NE (pictures, nullptr);
    ASSERT_FALSE (pictures->isEmpty());

    std::set<juce::String> names;
    // Holds data addresses, not contents: two pictures count as the same one only if they point to
    // the same bytes.
    std::set<const char*> listed;
    for (const auto& entry : *pictures)
    {
        const auto name = entry["name"].toString();
        EXPECT_TRUE (names.insert (name).second) << name << " is listed twice";
        listed.insert (getEmbeddedPicture (name.toRawUTF8()).mData);

        const int frames = entry.hasProperty ("frames") ? (int) entry["frames"] : 1;
        const bool horizontal = entry["strip"].toString() == "horizontal";
        // A strip multiplies one side by its frame count: 10 frames of 30 x 20 decode to 300 x 20
        // when horizontal, otherwise to 30 x 200.
        const int width = (int) entry["width"] * (horizontal ? frames : 1);
        const int height = (int) entry["height"] * (horizontal ? 1 : frames);
        EXPECT_GE (frames, 1) << name;
        expectPictureSize (getEmbeddedPicture (name.toRawUTF8()), width, height, name);
    }

    // The picture decoder goes through this list: every listed picture, and nothing else.
    std::set<const char*> every;
    for (const auto& picture : getEveryEmbeddedPicture())
    {
        EXPECT_GT (picture.mSize, 0);
        every.insert (picture.mData);
    }
    EXPECT_EQ (every, listed);
}

TEST (Pictures, ADecodedPictureIsKeptUntilReleased)
{
    const auto picture = getEmbeddedPicture ("scrollbar_up");
    // Earlier tests may have decoded this picture already, so the cache is emptied to make the
    // result independent of test order.
    releaseDecodedPictures();
    EXPECT_FALSE (isEmbeddedImageDecoded (picture));

    const auto first = loadEmbeddedImage (picture);
    EXPECT_TRUE (isEmbeddedImageDecoded (picture));
    // Equal pixel data pointers show that the second load shared the first image's pixels instead
    // of decoding again.
    EXPECT_EQ (loadEmbeddedImage (picture).getPixelData(), first.getPixelData());

    // Released: the image in use stays whole, and the next load decodes anew.
    releaseDecodedPictures();
    EXPECT_FALSE (isEmbeddedImageDecoded (picture));
    EXPECT_EQ (first.getWidth(), 30);
    const auto again = loadEmbeddedImage (picture);
    // While first still holds its pixels, their address cannot be reused, so a different pointer
    // proves a new decode.
    EXPECT_NE (again.getPixelData(), first.getPixelData());
    EXPECT_EQ (again.getPixelAt (15, 15), first.getPixelAt (15, 15));

    // Data that is no picture gives none, and nothing is kept for it.
    const char notAPicture[] = "not a picture at all";
    const EmbeddedImage broken { notAPicture, (int) sizeof (notAPicture) };
    EXPECT_FALSE (loadEmbeddedImage (broken).isValid());
    EXPECT_FALSE (isEmbeddedImageDecoded (broken));
}

TEST (Pictures, ModelTablePicturesHaveTheirSizes)
{
    for (const auto& microphone : Microphones)
        expectPictureSize (microphone.mPicture, 88, 100, microphone.mDisplayName);

    // The picture table sets the bound and the same index picks the model's name, so both tables
    // must keep the same order.
    for (size_t i = 0; i < PowerAmpPictures.size(); ++i)
        expectPictureSize (PowerAmpPictures[i], 163, 104, PowerAmpModels[i].mName);

    std::set<const char*> distinct;
    for (size_t row = 0; row < CabinetPictures.size(); ++row)
    {
        // Column 0 holds the large 76 x 90 view; columns 1 to 3 hold the smaller 59 x 66 ones.
        expectPictureSize (CabinetPictures[row][0], 76, 90, "cabinet " + juce::String ((int) row));
        for (size_t column = 1; column < 4; ++column)
            expectPictureSize (CabinetPictures[row][column], 59, 66, "cabinet " + juce::String ((int) row) + " view " + juce::String ((int) column));
        for (const auto& picture : CabinetPictures[row])
            distinct.insert (picture.mData);
    }
    // Two cells sharing one picture would collapse into one set entry and bring the count below
    // 52.
    EXPECT_EQ (distinct.size(), 13u * 4u) << "every layout and view has its own picture";
}

TEST (Pictures, UnknownNameGivesNoPicture)
{
    const auto missing = getEmbeddedPicture ("no_such_picture");
    EXPECT_EQ (missing.mData, nullptr);
    EXPECT_EQ (missing.mSize, 0);
    EXPECT_FALSE (loadEmbeddedImage (missing).isValid());
    EXPECT_FALSE (loadEmbeddedImage (EmbeddedImage {}).isValid());
}
