/*
 * Makes small firmware files for tests: a masked image and the text halves of a pair.
 */
#include "FirmwareTestFiles.h"
#include "data/FirmwareFiles.h"
#include <gtest/gtest.h>

void writeFwu (const juce::File& file, int model, int major, int minor, int size)
{
    juce::MemoryBlock data ((size_t) size, true);
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    const juce::uint8 values[6] = { 0, (juce::uint8) model, 0, 0, (juce::uint8) major, (juce::uint8) minor };
    // Only bytes 1, 4 and 5 carry values, XORed with the mask; 0, 2 and 3 stay zero. From 6 on,
    // each byte is the low 8 bits of its index, so byte 256 is 0 again.
    for (int i = 0; i < size; ++i)
        bytes[i] = i < 6 ? (juce::uint8) (i == 1 || i == 4 || i == 5 ? values[i] ^ FirmwareHeaderMask : 0) : (juce::uint8) i;
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
}

void writePair (const juce::File& folder, const juce::String& name, bool withPartB)
{
    ASSERT_TRUE (folder.getChildFile (name + ".fwa").replaceWithText ("part A"));
    if (withPartB)
        ASSERT_TRUE (folder.getChildFile (name + ".fwb").replaceWithText ("part B"));
}
