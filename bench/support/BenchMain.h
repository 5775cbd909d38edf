#pragma once

#include <string>
#include <vector>

/** A benchmark against a reference benchmark, printed as the reference's time over its own:
    1.0 = the reference, above 1 = better than the reference. Every benchmark states its ratios
    that way round. */
struct BenchRatio
{
    std::string mName;
    std::string mReference;
    std::string mWhat;
};

/** Runs the benchmarks the command line selects with the toolkit initialised, then prints each
    ratio whose two benchmarks ran. Returns the process exit code. */
int runBenchmarks (int argc, char** argv, const std::vector<BenchRatio>& ratios = {});
