/*
 * Reads digits until the first other character, limiting the value after each one: "2.05" gives 2.
 */
#include "LeadingNumber.h"

int leadingNumber (const juce::String& text)
{
    juce::int64 value = 0;

    for (auto character : text)
    {
        if (! juce::CharacterFunctions::isDigit (character))
            break;

        value = juce::jmin<juce::int64> (value * 10 + (character - '0'), std::numeric_limits<int>::max());
    }

    return (int) value;
}
