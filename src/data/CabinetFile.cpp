#include "CabinetFile.h"

const juce::uint8* CabinetFile::bytesAt (int offset) const
{
    jassert (isComplete() && offset >= 0 && offset < CompleteSize);
    return static_cast<const juce::uint8*> (mBytes.getData()) + offset;
}
