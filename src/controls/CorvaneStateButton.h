#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/** The compare button of the HR-310 and KS-640 pages: up to four pictures, one per state. A
    click goes from state 0 or 1 to 2 and from any other state back to 0. */
class CorvaneStateButton : public juce::Button
{
public:
    static constexpr int MaximumImages = 4;

    /** Takes four images; the valid ones are packed from slot 0 in their order. */
    explicit CorvaneStateButton (const juce::Image* images);

    int getState() const { return mState; }
    /** Sets the state without notifying the listeners. */
    void setState (int state);

    int getImageCount() const { return mImageCount; }

    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool mouseOver, bool buttonDown) override;

private:
    int mImageCount = 0;
    int mState = 0;
    std::array<juce::Image, MaximumImages> mImages;
    bool mMultiImage = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneStateButton)
};
