#pragma once

#include "Impulse96kImage.h"
#include <memory>
#include <optional>

/** A WAV or AIFF recording of an impulse response turned into a device's impulse: cut at its
    onset, normalised to its peak and resampled. Nothing comes of a file that is refused (its
    extension not exactly ".wav", ".aiff" or ".aif", unreadable, or silent). */
namespace RecordingImpulse
{
constexpr int PelloWindow = 896;
constexpr int ImageWindow = 1792;
constexpr int ImageRate = 96000;

/** 896 samples at rate for a Pello or Orlo user impulse, resampled only when the recording's
    rate differs. */
bool readSamples (const juce::File& file, int rate, float* destination);

/** The image for an HR-310 or KS-640: 1,792 samples and 256 zeros, always resampled to 96 kHz
    (also from 96 kHz, through the filter). */
std::optional<Impulse96kImage> makeImage96k (const juce::File& file);

/** What a Pello or Orlo is sent for a recording (its user impulse at 48 kHz), and what an HR-310
    or KS-640 is sent (its 96 kHz image); nothing for a refused file. Safe on any thread. */
std::shared_ptr<const juce::MemoryBlock> makePelloTransfer (const juce::File& file);
std::shared_ptr<const juce::MemoryBlock> makeImage96kTransfer (const juce::File& file);
} // namespace RecordingImpulse
