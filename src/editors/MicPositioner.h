#pragma once

#include "MicPositionerGeometry.h"
#include "controls/CorvaneSlider.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the microphone in front of the selected cabinet and lets the user place it with the
    mouse. Its two values are the page's Distance and Center percentages: a knob moved by the
    user or the device moves the microphone without echo, a dragged or clicked microphone sets
    the knobs with notification so that the page sends the values. */
class MicPositioner : public juce::Component
{
public:
    MicPositioner();

    /** Nothing when the value is unchanged; else moves the microphone and, unless noEcho is
        set, sets the matching knob with an asynchronous notification. */
    void setDistance (int percent, bool noEcho);
    void setCenter (int percent, bool noEcho);

    /** A row of the microphone table; values outside it (a page before the device has
        answered) leave the shown microphone as it is. */
    void setMicModel (int model);

    /** The page's cabinet parameter: only repaints when it changes. */
    void setCabinet (int value);

    /** 1 shows the cabinet's front, anything else its back. */
    void setFrontView (int front);

    /** The selected cabinet record's layout code, instrument and cabinet flag; the instrument
        changes nothing that is drawn. */
    void setCabinetType (int layoutCode, int instrument, bool flag);

    /** The large picture of the selected layout, which the pages draw themselves. */
    juce::Image getCabinetImage() const;

    int getDistance() const { return mDistance; }
    int getCenter() const { return mCenter; }
    int getMicModel() const { return mMicModel; }
    juce::Point<int> getMicPosition() const { return { mMicX, mMicY }; }
    bool isDragging() const { return mDragging; }
    /** The cabinet picture as drawn: its picture and its size at 0.8 scale. */
    const juce::Image& getShownCabinetImage() const { return mCabinetImage; }
    juce::Rectangle<int> getCabinetBounds() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The page's Distance and Center knobs; either may be missing. */
    juce::Component::SafePointer<CorvaneSlider> mDistanceSlider;
    juce::Component::SafePointer<CorvaneSlider> mCenterSlider;

private:
    /** Stores a changed percentage, moves the microphone and tells the knob, when given one. */
    void setPercentage (int& stored, int percent, CorvaneSlider* echoTo);
    void updateMicPosition();
    void moveMicTo (int y, int x);
    void loadCabinetImage();
    void repaintMicArea();
    void showKnobValues();
    bool isQuickPreviewPlaying() const;

    juce::Image mBackground, mFloor, mShadow, mOverlay, mCabinetImage;
    std::array<juce::Image, 8> mIcons;

    int mCabinetType = 13;
    bool mCabinetFlag = false;
    int mCenter = 0;
    int mDistance = 0;
    int mMicModel = 0;
    int mCabinet = 0;
    int mCabinetWidth = 0;
    int mCabinetHeight = 0;
    MicGeometry::MicPlacement mPlacement;
    int mFrontView = 1;
    bool mDragging = false;

    int mMicX = MicGeometry::RightX;
    int mMicY = MicGeometry::TopY;
    juce::Point<int> mDown;
    juce::Point<int> mDragOffset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicPositioner)
};
