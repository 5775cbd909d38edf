#pragma once

#include "data/PresetBlock.h"
#include "support/CentralModelFixture.h"
#include "support/FileWrites.h"
#include <vector>

// Positions and fixtures computed here from the file layouts themselves, independently of the
// block's own constants.
namespace PresetTest
{
constexpr int BlockSize = 13 + 1322 * 100;

/** Block byte of id in instance in the current layout. */
inline int position4 (int instance, int id) { return 3 + id + 1322 * instance; }
/** The same in layouts 1 to 3. */
inline int position3 (int instance, int id) { return 1 + id + 1322 * instance; }

inline std::vector<juce::uint8> bytesOf (const PresetBlock& block)
{
    std::vector<juce::uint8> bytes ((size_t) BlockSize);

    for (int i = 0; i < BlockSize; ++i)
        bytes[(size_t) i] = block.getByte (i);

    return bytes;
}

inline void fill (PresetBlock& block, juce::uint8 value)
{
    for (int i = 0; i < BlockSize; ++i)
        block.setByte (i, value);
}

inline void putInt (std::vector<juce::uint8>& bytes, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = (juce::uint8) (value >> (8 * i));
}

inline void putText (std::vector<juce::uint8>& bytes, size_t offset, const char* text)
{
    for (size_t i = 0; text[i] != 0; ++i)
        bytes[offset + i] = (juce::uint8) text[i];
}
} // namespace PresetTest

/** A temporary folder for preset files. */
class PresetFileTest : public ::testing::Test
{
protected:
    juce::File writeFile (const juce::String& name, const std::vector<juce::uint8>& bytes) const
    {
        auto file = mFolder.getFolder().getChildFile (name);
        // replaceWithData deletes the file for no data: an empty file is made on its own.
        EXPECT_TRUE (bytes.empty() ? file.deleteFile() && file.create().wasOk() : file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    juce::File writeText (const juce::String& name, const juce::String& text) const
    {
        auto file = mFolder.getFolder().getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    juce::File fileNamed (const juce::String& name) const { return mFolder.getFolder().getChildFile (name); }

    /** Loading file fails with the message and leaves a block as it was. */
    void expectRefused (const juce::File& file)
    {
        PresetBlock block;
        block.setValue (0, 273, 3);
        block.setInstanceName (1, 2, "kept");
        block.mProduct = 42;
        block.mLayoutVersion = 4;
        const auto before = PresetTest::bytesOf (block);

        const auto result = block.loadFile (file);
        EXPECT_FALSE (result);
        EXPECT_EQ (result.mError, "Cannot read file: " + file.getFullPathName()) << file.getSize();
        EXPECT_EQ (PresetTest::bytesOf (block), before);
        EXPECT_EQ (block.mProduct, 42);
        EXPECT_EQ (block.mLayoutVersion, 4);
    }

    TemporaryFolder mFolder;
};
