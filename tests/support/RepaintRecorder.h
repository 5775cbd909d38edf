#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Records the repaint requests of a visible component that has no window: the toolkit hands
    every request to the component's cached image, which this stands in for. The component
    owns it. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setVisible (true);
        component.setCachedComponentImage (recorder);
        recorder->takeAreas();
        return *recorder;
    }

    /** The areas asked for since the last call, then forgets them. */
    juce::Array<juce::Rectangle<int>> takeAreas()
    {
        auto areas = mAreas;
        mAreas.clear();
        return areas;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate (mComponent.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        mAreas.add (area);
        return false;
    }
    void releaseResources() override {}

private:
    explicit RepaintRecorder (juce::Component& component) : mComponent (component) {}

    juce::Component& mComponent;
    juce::Array<juce::Rectangle<int>> mAreas;
};
