#pragma once

#include "PageContext.h"
#include <juce_core/juce_core.h>

class DeviceReader;
class DeviceWriter;

/** The connection a page works over: the reader and writer that have the device open, when
    the link had its first report, and the selected device. A restart of the link, an unplug or
    another device chosen makes another identity; a link that is not open has none. */
struct LinkIdentity
{
    DeviceReader* mReader = nullptr;
    DeviceWriter* mWriter = nullptr;
    juce::int64 mFirstReport = 0; // 0: no report yet
    juce::String mSerial;

    /** The context's link as it stands now; empty while it is not open or is closing. */
    static LinkIdentity current (const PageContext& context);

    bool isOpen() const { return mReader != nullptr && mWriter != nullptr; }
    /** The same open link (a first report that came meanwhile does not make another). */
    bool isSameLink (const LinkIdentity& other) const;
};
