/*
 * Lays out the parameters of an HR-310 or KS-640 as flat images: ten name characters, then one
 * value per block position and, on the HR-310, a second name. A live store is read directly
 * through StoreView, while a preset block is first spread over a temporary BlockRows store, so
 * both routes end in the same builders and the same device-form conversion. The equaliser position
 * is the exception, combined from two raw rows after the position loop. Nothing is kept between
 * calls.
 */
#include "ParameterImages.h"
#include "ParameterBlockMap.h"
#include "ParameterTransforms.h"
#include "PresetIdMaps.h"

namespace
{
constexpr int FirstParameterPosition = ImageNameLength;
constexpr int HR310SideBNamePosition = 60;
constexpr int HR310EqPosition = 34;
constexpr int HR310EqModeRow = 13, HR310EqSwitchRow = 50;
constexpr int HR310SideARows = 40; // rows 0..39: side A and the shared chain
constexpr int HR310SideBFirstRow = 40, HR310SideBLastRow = 48;
constexpr int HR310CabinetRowA = 1, HR310WaveRowA = 3, HR310CabinetRowB = 40, HR310WaveRowB = 42;
constexpr int HR310BalanceRow = 49;
constexpr int DefaultBalance = 63;

constexpr int KS640EqPosition = 20;
constexpr int KS640EqModeRow = 19, KS640EqSwitchRow = 40;
constexpr int KS640CabinetRow = 7, KS640WaveRow = 9;
constexpr int DefaultRouting = 2;

// Layouts before this one keep a single instance and the front/back switch uninverted.
constexpr int FirstTwoInstanceLayout = 3;

// Adding 1 keeps mode 0 switched on (1) apart from off (0); onOff has to be 0 or 1. Without a
// store both raw values are -1, which also gives 0.
constexpr int equaliserValue (int mode, int onOff) { return (mode + 1) * onOff; }

// Writes ten values and no terminator, so destination needs room for all ten.
void putName (int* destination, const ImageName& name)
{
    std::copy (name.begin(), name.end(), destination);
}

/** Rows recovered from a preset block, in the form the stores keep them, so that a block goes
    through the same image builder as the edit buffer. Rows the block does not hold stay 0.
    Each row read from the block is noted with its byte in sources, when given. */
class BlockRows
{
public:
    BlockRows (DeviceModel model, PresetRowSources* sources) : mModel (model), mSources (sources)
    {
        // Before C++20 a default-constructed atomic holds no defined value, and the builders also
        // read rows that no preset byte fills.
        for (auto& value : mValues)
            value = 0;
    }

    // Leaves sources untouched; row is not checked and must lie within the store.
    void set (int row, int value) { mValues[(size_t) row] = value; }

    /** The row of the byte at position, which value was read from. */
    void setRead (int row, int value, int position)
    {
        set (row, value);
        if (mSources != nullptr)
            mSources->push_back ({ row, position });
    }

    /** The row of the preset byte id in instance: the block keeps the front/back switch the
        other way round, which invertFrontBack undoes. */
    void setFromBlock (const PresetBlock& block, int row, int instance, int id, bool invertFrontBack)
    {
        // A negative id marks a row without a preset byte: it keeps its value and gets no source
        // entry.
        if (id < 0)
            return;

        const int value = (int) block.getValue (instance, id);
        setRead (row,
                 (id == PresetId::FrontBack && invertFrontBack) ? (value == 0 ? 1 : 0) : value,
                 PresetBlock::getPosition (instance, id, block.mLayoutVersion));
    }

    // The view points into this object and must not outlive it.
    StoreView view() const { return { mValues.data(), mModel }; }

private:
    DeviceModel mModel;
    PresetRowSources* mSources;
    std::array<std::atomic<int>, ParameterStoreSize> mValues;
};

int instanceCountOf (const PresetBlock& block)
{
    // A count of 0 or -1 reads as 1 and anything above 2 as 2, so the result minus 1 is a usable
    // instance index.
    return juce::jlimit (1, 2, (int) block.getNormalisedValue (PresetId::InstanceCount));
}

bool holdsTwoInstances (const PresetBlock& block) { return block.mLayoutVersion >= FirstTwoInstanceLayout; }

ImageName instanceName (const PresetBlock& block, int instance)
{
    int mode = 0;
    return imageNameFromText (block.getInstanceName (instance, mode));
}
} // namespace

int StoreView::raw (int row) const
{
    // A null store gives -1 as well; used as a cabinet slot, -1 then yields an empty name.
    return (mValues != nullptr && row >= 0 && row < ParameterStoreSize) ? mValues[row].load() : -1;
}

int StoreView::deviceForm (int row) const
{
    return mValues != nullptr ? ParameterTransforms::toDeviceForm (mValues, mModel, row) : -1;
}

ImageName imageNameFromText (const juce::String& text)
{
    ImageName name {};
    auto character = text.getCharPointer();
    // At the terminator the pointer stops advancing, so the remaining places become 0; text beyond
    // ten characters is dropped.
    for (auto& code : name)
        code = character.isEmpty() ? 0 : (int) character.getAndAdvance();
    return name;
}

ImageName imageNameOfCabinetSlot (const std::array<ImpulseRecord, CabinetSlotCount>& slots, int slot)
{
    ImageName name {};
    // The copy does not check lengths: mName must not be longer than ImageNameLength.
    if (slot >= 0 && slot < CabinetSlotCount)
        std::copy (std::begin (slots[(size_t) slot].mName), std::end (slots[(size_t) slot].mName), name.begin());
    return name;
}

//==============================================================================
HR310Image buildHR310Image (const StoreView& rows, const ImageName& sideA, const ImageName& sideB)
{
    HR310Image image {};
    putName (image.data(), sideA);

    // Position 19 has no parameter and takes row 0.
    for (int position = FirstParameterPosition; position < HR310SideBNamePosition; ++position)
        image[(size_t) position] = rows.deviceForm (mapHR310BlockPosition (position));

    // Must follow the loop, which has put the mode row alone at position 34. Mode 2 switched on
    // becomes 3; switched off it becomes 0.
    image[HR310EqPosition] = equaliserValue (rows.raw (HR310EqModeRow), rows.raw (HR310EqSwitchRow));
    putName (image.data() + HR310SideBNamePosition, sideB);
    return image;
}

KS640ChannelImage buildKS640ChannelImage (const StoreView& rows, int channel, const ImageName& name)
{
    KS640ChannelImage image {};
    putName (image.data(), name);

    // Channel B starts at row 41, so its position 20 belongs to row 41 + 19 = 60 and its equaliser
    // switch is row 81.
    const int offset = channel * KS640ChannelRows;
    for (int position = FirstParameterPosition; position < KS640ImageSize; ++position)
        image[(size_t) position] = rows.deviceForm (offset + mapKS640BlockPosition (position));

    image[KS640EqPosition] = equaliserValue (rows.raw (offset + KS640EqModeRow), rows.raw (offset + KS640EqSwitchRow));
    return image;
}

//==============================================================================
HR310Image buildHR310EditBufferImage (const StoreView& editBuffer, const std::array<ImpulseRecord, CabinetSlotCount>& slots)
{
    // The cabinet rows are read raw because they serve as slot indexes here, not as values to
    // send.
    return buildHR310Image (editBuffer,
                            imageNameOfCabinetSlot (slots, editBuffer.raw (HR310CabinetRowA)),
                            imageNameOfCabinetSlot (slots, editBuffer.raw (HR310CabinetRowB)));
}

KS640Images buildKS640EditBufferImages (const StoreView& editBuffer, const std::array<ImpulseRecord, CabinetSlotCount>& slots)
{
    KS640Images images;
    images.mChannelA = buildKS640ChannelImage (editBuffer, 0, imageNameOfCabinetSlot (slots, editBuffer.raw (KS640CabinetRow)));
    images.mChannelB = buildKS640ChannelImage (editBuffer, 1, imageNameOfCabinetSlot (slots, editBuffer.raw (KS640ChannelRows + KS640CabinetRow)));
    return images;
}

//==============================================================================
HR310Image buildHR310Image (const PresetBlock& block, PresetRowSources* sources)
{
    const bool twoInstances = holdsTwoInstances (block);
    // Below layout 3 the block has a single instance, so the count is consulted only from layout 3
    // on.
    const int sideBInstance = (twoInstances && instanceCountOf (block) == 2) ? 1 : 0;

    BlockRows rows (DeviceModel::HR310, sources);
    // The layout that brought the second instance also inverted the front/back switch, so one flag
    // answers both questions.
    for (int row = 0; row < HR310SideARows; ++row)
        rows.setFromBlock (block, row, 0, HR310PresetIdMap[(size_t) row], twoInstances);

    // Side B: instance 1's own values, or side A's when the block holds one instance.
    for (int row = HR310SideBFirstRow; row <= HR310SideBLastRow; ++row)
        rows.setFromBlock (block, row, sideBInstance, HR310PresetIdMap[(size_t) row], twoInstances);

    // Impulses travel by name, not by slot.
    for (int row : { HR310CabinetRowA, HR310WaveRowA, HR310CabinetRowB, HR310WaveRowB })
        rows.set (row, 0);

    // The equaliser's mode row comes with the other rows; its switch has no row of its own.
    rows.setFromBlock (block, HR310EqSwitchRow, 0, PresetId::EqBypass, false);

    // Header values are indexed from FirstHeaderId. A mix of -1 means the block holds none, and 63
    // takes its place.
    const auto mix = block.mHeader[(size_t) (PresetId::HR310Mix - PresetId::FirstHeaderId)];
    rows.setRead (HR310BalanceRow, mix == -1 ? DefaultBalance : (int) mix, PresetBlock::getPosition (0, PresetId::HR310Mix, PresetCurrentLayout));

    // Side B's name stays empty when it repeats side A's values, whereas a KS-640 channel B
    // repeats the name too.
    return buildHR310Image (rows.view(),
                            instanceName (block, 0),
                            sideBInstance == 1 ? instanceName (block, 1) : ImageName {});
}

KS640Images buildKS640Images (const PresetBlock& block, PresetRowSources* sources)
{
    // Count 1 gives instance 0 and count 2 gives instance 1, so a lone instance feeds both
    // channels.
    const int sourceOfB = holdsTwoInstances (block) ? instanceCountOf (block) - 1 : 0;

    BlockRows rows (DeviceModel::KS640, sources);
    const int instances[] = { 0, sourceOfB };

    for (int channel = 0; channel < 2; ++channel)
    {
        const int offset = channel * KS640ChannelRows;
        const int instance = instances[channel];

        // The two skipped rows keep the 0 that BlockRows starts with.
        for (int row = 0; row < KS640ChannelRows; ++row)
            if (row != KS640CabinetRow && row != KS640WaveRow)
                rows.setFromBlock (block, offset + row, instance, KS640PresetIdMap[(size_t) row], true);

        // Has to come after the loop, which also visits row 40, so that this byte decides the
        // switch.
        rows.setFromBlock (block, offset + KS640EqSwitchRow, instance, PresetId::EqBypass, false);
    }

    KS640Images images;
    images.mChannelA = buildKS640ChannelImage (rows.view(), 0, instanceName (block, 0));
    images.mChannelB = buildKS640ChannelImage (rows.view(), 1, instanceName (block, sourceOfB));
    return images;
}

int getKS640Routing (const PresetBlock& block)
{
    const int routing = (int) block.getNormalisedValue (PresetId::Routing);
    return routing == -1 ? DefaultRouting : routing;
}
