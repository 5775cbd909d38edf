#pragma once

#include <juce_core/juce_core.h>

/** The decimal number at the start of text, 0 when there is none. Numbers from outside (file
    names, the product list) can be of any length: too large a one saturates at the largest
    int instead of overflowing. */
int leadingNumber (const juce::String& text);
