#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test binary starts JUCE's message manager once, so components, timers and
// image decoding work in any test.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
