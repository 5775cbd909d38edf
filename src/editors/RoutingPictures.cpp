#include "RoutingPictures.h"

juce::StringArray getRoutingPictures (int inputMode, int outputMode)
{
    // The last picture of each set stands for any value the device may report beyond the known ones.
    const int input = inputMode >= 0 && inputMode <= 2 ? inputMode : 3;
    const int output = outputMode >= 0 && outputMode <= 1 ? outputMode : 2;
    return { "routing_input_" + juce::String (input), "routing_overlay_channels", "routing_overlay_jacks", "routing_output_" + juce::String (output) };
}
