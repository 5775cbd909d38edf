/*
 * Builds a zeroed report, keeping the low byte of each value.
 */
#include "ReportBytes.h"

HidReport reportBytes (std::initializer_list<int> fromByteOne)
{
    HidReport report {};
    size_t i = 1;
    for (int byte : fromByteOne)
        report[i++] = (juce::uint8) byte;
    return report;
}
