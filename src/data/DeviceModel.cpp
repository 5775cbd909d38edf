/*
 * Looks a model's name for the user up in its profile.
 */
#include "DeviceModel.h"
#include "ModelProfile.h"

juce::String getModelDisplayName (DeviceModel model)
{
    return getModelProfile (model).mDisplayName;
}
