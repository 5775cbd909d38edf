/*
 * Tags components with named integer properties and reads them back, so that a shared handler can
 * tell what a control is for from its tags instead of comparing pointers.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component properties by which the editor pages' handlers recognise a control. */
namespace EditorProperty
{
inline constexpr const char* NumParam = "NumParam";
inline constexpr const char* CabType = "CabType";
inline constexpr const char* Arrow = "Arrow";
inline constexpr const char* MenuPreset = "MenuPreset";
inline constexpr const char* Mute = "Mute";
inline constexpr const char* PresetTarget = "PresetTarget";
inline constexpr const char* SavePresetFile = "SavePresetFile";
inline constexpr const char* MemoryButton = "mMemoryButton";
inline constexpr const char* MemoryPresetsButton = "mMemoryPresetsButton";
inline constexpr const char* SetupButton = "mSetupButton";
inline constexpr const char* PresetFolderButton = "mPresetFolderButton";
inline constexpr const char* UserFolderButton = "mUserFolderButton";
inline constexpr const char* Compare = "Compare";
inline constexpr const char* PreviewSendButton = "mPreviewSendButton";

/** The property's value on the component; -1 when it has none. */
inline int get (const juce::Component& component, const char* property)
{
    // The fallback is -1 and not 0 because 0 is a real value: the stepper for the previous power
    // amp carries Arrow 0. Callers therefore compare with a value, not with zero.
    return (int) component.getProperties().getWithDefault (property, -1);
}

inline void set (juce::Component& component, const char* property, int value)
{
    component.getProperties().set (property, value);
}
} // namespace EditorProperty
