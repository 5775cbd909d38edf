/*
 * Turns a preset name into a file in a given folder and words the message for a write that did not
 * go well. presetFileFor() filters the name through toFileNamePart(), adds prefix and extension,
 * and checks where the result lies before returning it.
 */
#include "PresetFileNames.h"

juce::String PresetFileNames::toFileNamePart (const juce::String& presetName)
{
    juce::String kept;
    for (auto character : presetName)
        if (character >= ' ' && character != 0x7F && character != '/' && character != '\\')
            kept << juce::String::charToString (character);

    kept = juce::File::createLegalFileName (kept.replace ("..", "")).trim();
    // A leading dot hides the file, a leading tilde would name the home folder.
    while (kept.startsWithChar ('.') || kept.startsWithChar ('~'))
        kept = kept.substring (1).trimStart();

    // Can be empty: the name ". ~" loses its dot, its blank and its tilde in turn.
    return kept;
}

juce::File PresetFileNames::presetFileFor (const juce::File& folder, const juce::String& presetName, const juce::String& prefix)
{
    const auto part = toFileNamePart (presetName);
    if (part.isEmpty() || folder == juce::File())
        return {};

    const auto file = folder.getChildFile (prefix + part + Extension);
    // The prefix is not filtered, so the parent is compared: a prefix that names a subfolder gives
    // an empty file.
    return file.getParentDirectory() == folder ? file : juce::File();
}

juce::StringArray PresetFileNames::listedExtensions()
{
    return { Extension, ".preset", ".pks" };
}

juce::String PresetFileNames::describeWrite (AtomicFile::Outcome outcome, const juce::File& file)
{
    if (outcome == AtomicFile::Outcome::NotConfirmed)
        return "The disk did not confirm the file: it may be lost if the computer stops before the disk has it: "
               + file.getFullPathName();

    return "Cannot write file: " + file.getFullPathName();
}
