#pragma once

#include <juce_core/juce_core.h>

/** The one reader of XML documents that come from outside the program (Telvo.cfg, preset
    files, downloads, logs). It parses with pugixml, which neither recurses nor expands
    entities, checks the tree against caps and hands back the toolkit's XmlElement. Refused:
    documents over the size cap, invalid UTF-8 or NUL bytes, a DTD (and so any entity
    declaration), processing instructions, elements nested deeper than the depth cap, and
    anything that is not well-formed. The toolkit's own parser never sees outside text. */
namespace XmlReader
{
/** Far above any document the program reads or writes. */
constexpr size_t DefaultMaxBytes = 1024 * 1024;
/** Element nesting that no document of the program comes near. */
constexpr int DefaultMaxDepth = 64;

struct Options
{
    size_t mMaxBytes = DefaultMaxBytes;
    int mMaxDepth = DefaultMaxDepth;
    /** Takes element names that start with a digit, which XML does not allow: Telvo.cfg names
        elements after device serials, and those may start with one. */
    bool mDigitLeadingNames = false;
};

/** The document element, or null with a short English reason in mError. */
struct Result
{
    std::unique_ptr<juce::XmlElement> mRoot;
    juce::String mError;
};

/** Parses size bytes of UTF-8 text (an optional byte-order mark is skipped). */
Result parse (const void* data, size_t size, const Options& options = {});
Result parse (const juce::MemoryBlock& data, const Options& options = {});

/** Reads and parses a whole file; its length is checked against the cap before reading. */
Result readFile (const juce::File& file, const Options& options = {});

/** An attribute read as a decimal integer as the toolkit reads it (leading blanks, an optional
    minus sign, digits up to the first other character; 0 when missing), without overflow:
    values beyond +-2^62 saturate. */
juce::int64 getIntAttribute (const juce::XmlElement& element, juce::StringRef name);

/** The first child element whose tag is exactly tag, or null. */
juce::XmlElement* getFirstChild (const juce::XmlElement& element, juce::StringRef tag);
} // namespace XmlReader
