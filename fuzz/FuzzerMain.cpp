// The libFuzzer entry of one target, chosen when it is built (TELVO_FUZZ_TARGET).
#include "targets/FuzzTargets.h"
#include <cstdio>
#include <cstdlib>

#define TELVO_STRINGIFY2(x) #x
#define TELVO_STRINGIFY(x) TELVO_STRINGIFY2 (x)

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto* target = FuzzTargets::find (TELVO_STRINGIFY (TELVO_FUZZ_TARGET));

    if (target == nullptr)
    {
        std::fprintf (stderr, "no fuzz target named %s\n", TELVO_STRINGIFY (TELVO_FUZZ_TARGET));
        std::abort();
    }

    target->mEntry (data, size);
    return 0;
}
