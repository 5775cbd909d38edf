// The text of a knob's value label: making its font and drawing it, with the embedded typeface
// shared against built anew from the font file on every use (the reference); and writing the
// value, against the toolkit's own number formatting.
#include "controls/EmbeddedTypefaces.h"
#include "controls/SliderText.h"
#include "support/BenchMain.h"
#include <BinaryData.h>
#include <benchmark/benchmark.h>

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

} // namespace

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv, { { "sharedTypeface", "referenceFreshTypeface", "a typeface built anew" }, { "sliderNumberText", "referenceToolkitNumberText", "the toolkit's number text" } });
}
