#pragma once

#include <juce_core/juce_core.h>

/** What an offer of the product list brings. */
enum class UpdateKind : int
{
    Application = 0,
    Impulse = 1,
    Firmware = 2
};

/** One offer of the product list: where to fetch it and where it lands. */
struct UpdateItem
{
    UpdateKind mKind = UpdateKind::Application;
    juce::URL mUrl;
    juce::File mTargetFile;
    juce::String mName;
    juce::String mDescription;
    /** The list's "filesize" when it names this one file's size, else -1. */
    juce::int64 mSize = -1;
    /** Fetched even when its target exists, which the whole new file then replaces: an
        installer, or a KS-640 firmware part. */
    bool mFetchAnew = false;
    /** The two numbers of "filechecksum" (impulses); their algorithm is not known. */
    int mChecksum[2] {};
};

/** Texts from the server are shown at most this long each, so a list cannot flood a prompt. */
constexpr int MaxServerTextLength = 100;

/** A server text (a name, a description) as the prompts show it. */
inline juce::String capServerText (const juce::String& text)
{
    return text.substring (0, MaxServerTextLength);
}
