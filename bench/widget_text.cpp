// The text of a knob's value label: making its font and drawing it, with the embedded typeface
// shared against built anew from the font file on every use (the reference); and writing the
// value, against the toolkit's own number formatting.
#include "controls/EmbeddedTypefaces.h"
#include "controls/SliderText.h"
#include <BinaryData.h>
#include <benchmark/benchmark.h>
#include <map>

namespace
{
constexpr float labelFontHeight = 11.0f;

void drawValueLabel (const juce::Font& font)
{
    juce::Image canvas (juce::Image::ARGB, 50, 14, true);
    juce::Graphics g (canvas);
    g.setFont (font);
    g.setColour (juce::Colours::black);
    g.drawFittedText ("3.6 ms", canvas.getBounds(), juce::Justification::centred, 1, 1.0f);
}

void referenceFreshTypeface (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::BetecknaGSBold_ttf, (size_t) BinaryData::BetecknaGSBold_ttfSize);
        drawValueLabel (juce::Font (face).withHeight (labelFontHeight));
    }
}

void sharedTypeface (benchmark::State& state)
{
    for (auto _ : state)
        drawValueLabel (makeEmbeddedFont (EmbeddedTypeface::LookAndFeelTypeface, labelFontHeight));
}

void referenceToolkitNumberText (benchmark::State& state)
{
    double value = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (juce::String (value, 1));
        value += 0.37;
    }
}

void sliderNumberText (benchmark::State& state)
{
    double value = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (formatSliderNumber (value, 1));
        value += 0.37;
    }
}

BENCHMARK (referenceFreshTypeface)->Unit (benchmark::kMicrosecond);
BENCHMARK (sharedTypeface)->Unit (benchmark::kMicrosecond);
BENCHMARK (referenceToolkitNumberText);
BENCHMARK (sliderNumberText);

/** Prints each benchmark's time as a ratio of the reference it is measured against. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatio ("sharedTypeface", "referenceFreshTypeface", "a typeface built anew");
        printRatio ("sliderNumberText", "referenceToolkitNumberText", "the toolkit's number text");
    }

private:
    void printRatio (const std::string& name, const std::string& reference, const char* what)
    {
        if (mTimes[reference] > 0.0)
            std::printf ("%-18s %.3f x %s\n", name.c_str(), mTimes[name] / mTimes[reference], what);
    }

    std::map<std::string, double> mTimes;
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    return 0;
}
