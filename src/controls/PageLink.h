#pragma once

#include <functional>
#include <juce_core/juce_core.h>

class CentralModel;
class DeviceWriter;

/** A page's hold on the device it was built for. Everything a page sends goes through it: the
    writer is handed out only while that device is still the selected one and its link is
    open. Once another device is selected the page sends nothing more, even when the first one
    comes back; a link that closes and opens again on the same device takes the page's sends
    again. */
class PageLink
{
public:
    using WriterAccess = std::function<DeviceWriter*()>;

    /** Binds to the device selected now. */
    PageLink (CentralModel& model, WriterAccess writer);

    /** The page's device is the selected one and its link is open. */
    bool holds() const;

    /** The writer to send through, or null while the binding does not hold. */
    DeviceWriter* getWriter() const;

private:
    CentralModel* mModel;
    WriterAccess mWriter;
    juce::uint32 mSelection;
};
