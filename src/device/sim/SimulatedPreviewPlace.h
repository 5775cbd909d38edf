#pragma once

#include "device/protocol/DeviceProtocol.h"
#include <juce_core/juce_core.h>

struct ReceivedTransfer;

/** What a Pello or Orlo plays from its preview place: the last cabinet sent in its
    single-position form, or the last user impulse sent to bank 5. It keeps nothing of them in
    its memories. */
struct SimulatedPreview
{
    bool mLoaded = false;
    TransferKind mKind = TransferKind::PelloCabinet;
    juce::String mName;
    int mSize = 0;
    int mCount = 0; // previews received so far
};

namespace SimulatedPreviewPlace
{
/** The bank number a user impulse names to go to the preview place. */
constexpr int PreviewBank = 5;

/** Takes the transfer into the preview place when it is a preview; false for any other. */
bool take (SimulatedPreview& preview, const ReceivedTransfer& transfer);
} // namespace SimulatedPreviewPlace
