#pragma once

#include <juce_core/juce_core.h>

/** Reading XML that comes from outside (files, downloads) without the toolkit parser's risks:
    its recursion has no depth limit and it expands DTD entities without bound, so a crafted
    document could exhaust the stack. */
namespace SafeXml
{
/** Element nesting that no document of the program comes near. */
constexpr int DefaultMaxDepth = 64;

/** The document element, or null when the text is not XML, declares a DTD or nests elements
    deeper than maxDepth. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth = DefaultMaxDepth);

/** An attribute read as a decimal integer as the toolkit reads it (leading blanks, an optional
    minus sign, digits up to the first other character; 0 when missing), without overflow:
    values beyond +-2^62 saturate. */
juce::int64 getIntAttribute (const juce::XmlElement& element, juce::StringRef name);

/** The first child element whose tag is exactly tag, or null. */
juce::XmlElement* getFirstChild (const juce::XmlElement& element, juce::StringRef tag);
} // namespace SafeXml
