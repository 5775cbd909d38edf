#pragma once

#include <juce_core/juce_core.h>

/** Whether a folder named in Telvo.cfg may be used. Checked before anything is created: an
    absolute path within the system's path length, at most a few of whose folders are missing
    (a path of thousands of missing levels would cost minutes and leave them all behind). */
namespace FolderSetting
{
/** Missing folders that using a setting may create. */
constexpr int MaxCreatedFolders = 4;

/** Empty when the path can be used, else why not, as a short English phrase. Touches only the
    few folders nearest the path's end. */
juce::String refusal (const juce::String& path);
} // namespace FolderSetting
