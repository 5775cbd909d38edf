/*
 * Keeps the microphone's place as two percentages, Distance and Center, and derives the pixel
 * position and the drawn placement from them through MicGeometry. Knob changes enter by
 * setDistance and setCenter. Mouse moves enter by moveMicTo, which converts the point to
 * percentages and calls the same setters with the echo on, so the knobs follow. The cabinet
 * picture is reloaded whenever its type, flag or view is set, and paint draws from these stored
 * results.
 */
#include "MicPositioner.h"
#include "controls/EmbeddedImageLoading.h"
#include "data/ModelCatalogue.h"
#include "device/CentralModel.h"
#include "device/ParameterStores.h"

namespace
{
/** The icons in the order of the microphone table. */
constexpr std::array<const char*, MicrophoneCount> iconNames {
    "mic_icon_dynamic_bass_52",
    "mic_icon_condenser_knightfall",
    "mic_icon_ribbon_160",
    "mic_icon_dynamic_421",
    "mic_icon_ribbon_121",
    "mic_icon_dynamic_bass_20",
    "mic_icon_dynamic_57",
    "mic_icon_condenser_87"
};

// A Pello or Orlo plays a preview while its cabinet source (raw parameter 7) is 5 or more.
constexpr int cabinetSourceParameter = 7;
constexpr int firstPreviewSource = 5;

constexpr float cabinetScale = 0.8f;

juce::Image loadPicture (const char* name)
{
    return loadEmbeddedImage (getEmbeddedPicture (name));
}

juce::Point<int> sizeOf (const juce::Image& image)
{
    return { image.getWidth(), image.getHeight() };
}
} // namespace

MicPositioner::MicPositioner()
    : mBackground (loadPicture ("mic_positioner_background")),
      mFloor (loadPicture ("mic_positioner_floor")),
      mShadow (loadPicture ("mic_positioner_shadow")),
      mOverlay (loadPicture ("mic_positioner_overlay"))
{
    // The icons must be loaded before updateMicPosition below, which uses the size of the current
    // one.
    for (size_t i = 0; i < mIcons.size(); ++i)
        mIcons[i] = loadPicture (iconNames[i]);

    loadCabinetImage();
    updateMicPosition();
}

void MicPositioner::setDistance (int percent, bool noEcho)
{
    setPercentage (mDistance, percent, noEcho ? nullptr : mDistanceSlider.getComponent());
}

void MicPositioner::setCenter (int percent, bool noEcho)
{
    setPercentage (mCenter, percent, noEcho ? nullptr : mCenterSlider.getComponent());
}

void MicPositioner::setMicModel (int model)
{
    // Rejecting values outside the table keeps mMicModel a valid index for mIcons in paint and
    // updateMicPosition.
    if (model == mMicModel || model < 0 || model >= MicrophoneCount)
        return;

    mMicModel = model;
    updateMicPosition(); // the placement depends on the icon's size
}

void MicPositioner::setCabinet (int value)
{
    if (value == mCabinet)
        return;

    mCabinet = value;
    repaint();
}

void MicPositioner::setFrontView (int front)
{
    mFrontView = front;
    loadCabinetImage();
    repaint();
}

void MicPositioner::setCabinetType (int layoutCode, int, bool flag)
{
    mCabinetType = layoutCode;
    mCabinetFlag = flag;
    loadCabinetImage();
    repaint();
}

juce::Image MicPositioner::getCabinetImage() const
{
    return loadEmbeddedImage (getCabinetPicture (mCabinetType, CabinetEditorPicture));
}

juce::Rectangle<int> MicPositioner::getCabinetBounds() const
{
    // The origin is worked out from the scaled size, so loadCabinetImage must have run for the
    // current type.
    const auto origin = MicGeometry::cabinetOrigin ({ getWidth(), getHeight() }, { mCabinetWidth, mCabinetHeight }, mCabinetType);
    return { origin.x, origin.y, mCabinetWidth, mCabinetHeight };
}

void MicPositioner::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    // Stored even when the press misses the microphone, because mouseUp compares against it to
    // recognise a click.
    mDown = event.getPosition();
    // Keeps the grabbed point under the mouse. With the microphone at (100, 80) and a press at
    // (104, 83) the offset is (-4, -3), so a drag to (120, 90) aims at (116, 87) before clamping.
    mDragOffset = juce::Point<int> (mMicX, mMicY) - mDown;
    mDragging = MicGeometry::hitsMicrophone ({ mMicX, mMicY }, mDown);

    if (mDragging)
        showKnobValues();
}

void MicPositioner::mouseDrag (const juce::MouseEvent& event)
{
    if (! mDragging)
        return;

    const auto target = MicGeometry::clampToArea (mDragOffset + event.getPosition());
    moveMicTo (target.y, target.x);
    repaintMicArea();
    showKnobValues();
}

void MicPositioner::mouseUp (const juce::MouseEvent& event)
{
    const auto release = event.getPosition();

    // A release on the very pixel of the press is a click and moves the microphone there; after a
    // drag that ends elsewhere this is skipped.
    if (release == mDown && MicGeometry::isInsideClickArea (release))
        moveMicTo (release.y, release.x);

    mDragging = false;
}

void MicPositioner::paint (juce::Graphics& g)
{
    // Painted from back to front: the shadow goes over the icon, and the overlay comes last, over
    // the preview text too.
    g.fillAll (juce::Colours::black);
    g.drawImage (mBackground, getLocalBounds().toFloat());
    g.drawImageAt (mFloor, MicGeometry::FloorOrigin.x, MicGeometry::FloorOrigin.y);
    g.drawImage (mCabinetImage, getCabinetBounds().toFloat());
    g.drawImageTransformed (mIcons[(size_t) mMicModel], mPlacement.mIconTransform);
    g.drawImage (mShadow, mPlacement.mShadowBounds.toFloat());

    if (isQuickPreviewPlaying())
    {
        g.setColour (juce::Colours::red);
        g.setFont (juce::Font ("Futura", 18.0f, juce::Font::bold));
        g.drawSingleLineText ("Quick Preview", 85, 32);
    }

    g.drawImageAt (mOverlay, 0, 0);
}

void MicPositioner::setPercentage (int& stored, int percent, CorvaneSlider* echoTo)
{
    if (percent == stored)
        return;

    // Stored before the knob is told, so a call coming back with the same percentage ends at the
    // check above instead of looping.
    stored = percent;
    updateMicPosition();

    if (echoTo != nullptr)
        static_cast<CorvaneEditorComponent&> (*echoTo).setValue (percent, true, false);
}

void MicPositioner::updateMicPosition()
{
    const auto position = MicGeometry::positionForPercentages ({ mDistance, mCenter });
    mMicX = position.x;
    mMicY = position.y;
    // Needs the icon's size as well as the position, so a new microphone model has to pass through
    // here too.
    mPlacement = MicGeometry::placeMicrophone (position, mCenter, sizeOf (mIcons[(size_t) mMicModel]), sizeOf (mShadow));
    repaintMicArea();
}

void MicPositioner::moveMicTo (int y, int x)
{
    mMicX = x;
    mMicY = y;
    // Both percentages are taken from x and y before either setter runs, since setDistance
    // recomputes mMicX and mMicY while the old Center is still stored.
    const auto percentages = MicGeometry::percentagesForPosition ({ x, y });
    setDistance (percentages.mDistance, false);
    setCenter (percentages.mCenter, false);
}

void MicPositioner::loadCabinetImage()
{
    // The picture depends on view and flag together, so a change of either must reload it.
    const int column = MicGeometry::cabinetViewColumn (mFrontView == 1, mCabinetFlag);
    mCabinetImage = loadEmbeddedImage (getCabinetPicture (mCabinetType, column));
    // The cast drops the fraction: a picture 101 pixels wide is drawn 80 wide.
    mCabinetWidth = (int) (cabinetScale * (float) mCabinetImage.getWidth());
    mCabinetHeight = (int) (cabinetScale * (float) mCabinetImage.getHeight());
}

void MicPositioner::repaintMicArea()
{
    repaint (MicGeometry::RepaintArea);
}

void MicPositioner::showKnobValues()
{
    for (auto* slider : { mDistanceSlider.getComponent(), mCenterSlider.getComponent() })
        if (slider != nullptr)
            slider->setValueShown (true);
}

bool MicPositioner::isQuickPreviewPlaying() const
{
    // The raw parameter is read only for a device of this family, as && stops at the first false.
    return isPelloFamily (CentralModel::getCurrentDeviceModel())
           && getRawParameter (cabinetSourceParameter) >= firstPreviewSource;
}
