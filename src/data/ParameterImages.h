#pragma once

#include "DeviceMemory.h"
#include "PresetBlock.h"
#include "PresetRowSource.h"
#include <array>
#include <atomic>

/** Values in an HR-310 parameter image: instance 0's name, 50 parameters, instance 1's name. */
constexpr int HR310ImageSize = 70;
/** Values in one KS-640 channel image: the channel's name and 39 parameters. */
constexpr int KS640ImageSize = 49;
/** Characters of a name inside an image. */
constexpr int ImageNameLength = 10;

/** A parameter store (by row of the model's table) seen through the model's transforms. */
struct StoreView
{
    const std::atomic<int>* mValues = nullptr;
    DeviceModel mModel = DeviceModel::None;

    /** The stored value; -1 outside the store. */
    int raw (int row) const;
    /** The stored value in the form the device sends it. */
    int deviceForm (int row) const;
};

/** A name as an image carries it: one character code per position, 0 past its end. */
using ImageName = std::array<int, ImageNameLength>;
ImageName imageNameFromText (const juce::String& text);
/** The name of a cabinet slot; zeros when the slot lies outside the list. */
ImageName imageNameOfCabinetSlot (const std::array<ImpulseRecord, CabinetSlotCount>& slots, int slot);

using HR310Image = std::array<int, HR310ImageSize>;
using KS640ChannelImage = std::array<int, KS640ImageSize>;

struct KS640Images
{
    KS640ChannelImage mChannelA {};
    KS640ChannelImage mChannelB {};
};

/** The HR-310 image of a store: each parameter position holds its row in device form, and the
    equaliser position its mode and switch together (0 when off, else mode + 1). */
HR310Image buildHR310Image (const StoreView& rows, const ImageName& sideA, const ImageName& sideB);
/** The image of one KS-640 channel (0 = A, 1 = B) of a store, built the same way. */
KS640ChannelImage buildKS640ChannelImage (const StoreView& rows, int channel, const ImageName& name);

/** The edit buffer as the save dialog sends it: every mapped row as the device has it, and the
    names of the cabinet slots that the sides (channels) use. */
HR310Image buildHR310EditBufferImage (const StoreView& editBuffer, const std::array<ImpulseRecord, CabinetSlotCount>& slots);
KS640Images buildKS640EditBufferImages (const StoreView& editBuffer, const std::array<ImpulseRecord, CabinetSlotCount>& slots);

/** A preset block as it is sent to a device slot. Cabinet and wave positions stay 0 (the block
    names its impulses instead); a block with one instance gives side B side A's values.
    sources, when given, receives the byte each row read from the block comes from. */
HR310Image buildHR310Image (const PresetBlock& block, PresetRowSources* sources = nullptr);
/** Channel A comes from instance 0, channel B from the last instance in use. */
KS640Images buildKS640Images (const PresetBlock& block, PresetRowSources* sources = nullptr);
/** The block's KS-640 routing; 2 (the device's default) when it holds none. Below the current
    layout this reads the byte where older files keep their product. */
int getKS640Routing (const PresetBlock& block);
