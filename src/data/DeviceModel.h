#pragma once

#include <juce_core/juce_core.h>

/** The model of a device, as taken from its product string or its device information. */
enum class DeviceModel : int
{
    None = 0,
    HR310 = 1,
    KS640 = 2,
    Pello = 3,
    Orlo = 4
};

/** The state of a device: its firmware loader, or normal operation. */
enum class DeviceMode : int
{
    Unknown = 0,
    Update = 1,
    Normal = 2
};

/** A model number from outside (a report byte, a setting) or None when it names no model. */
inline DeviceModel toDeviceModel (int value)
{
    return (value >= 1 && value <= 4) ? static_cast<DeviceModel> (value) : DeviceModel::None;
}

/** A mode number from outside, or Unknown when it names no mode. */
inline DeviceMode toDeviceMode (int value)
{
    return (value == 1 || value == 2) ? static_cast<DeviceMode> (value) : DeviceMode::Unknown;
}

/** The HR-310 and KS-640 share their protocol, their timeouts and their manager mode. */
inline bool isHRFamily (DeviceModel model)
{
    return model == DeviceModel::HR310 || model == DeviceModel::KS640;
}

/** The Pello and the Orlo share their protocol and their editor page. */
inline bool isPelloFamily (DeviceModel model)
{
    return model == DeviceModel::Pello || model == DeviceModel::Orlo;
}

/** How a model is named to the user: "Pello", "Orlo", "HR-310", "KS-640"; empty for None. */
juce::String getModelDisplayName (DeviceModel model);
