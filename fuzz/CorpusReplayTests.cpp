// Every file of fuzz/corpus/TARGET, seeds and inputs that once crashed or hung, handed to its
// target as libFuzzer would: under the test build's sanitizers, without clang.
#include "targets/FuzzTargets.h"
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace FuzzTargets
{
void PrintTo (const Target& target, std::ostream* out)
{
    *out << target.mName;
}
} // namespace FuzzTargets

class FuzzCorpus : public ::testing::TestWithParam<FuzzTargets::Target>
{
};

TEST_P (FuzzCorpus, EveryInputIsHandled)
{
    const auto target = GetParam();
    const auto folder = juce::File (TELVO_FUZZ_CORPUS_DIR).getChildFile (target.mName);

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    files.sort();
    ASSERT_FALSE (files.isEmpty()) << "no corpus in " << folder.getFullPathName();

    for (const auto& file : files)
    {
        // Printed first: a crash ends the test without its traces.
        std::printf ("%s\n", file.getFullPathName().toRawUTF8());
        std::fflush (stdout);

        juce::MemoryBlock input;
        ASSERT_TRUE (file.loadFileAsData (input));
        target.mEntry (static_cast<const uint8_t*> (input.getData()), input.getSize());
    }
}

INSTANTIATE_TEST_SUITE_P (Targets,
                          FuzzCorpus,
                          ::testing::ValuesIn (FuzzTargets::all()),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.mName); });
