#pragma once

#include <string>
#include <vector>

/** A benchmark's time printed as a multiple of a reference benchmark's. */
struct BenchRatio
{
    std::string mName;
    std::string mReference;
    std::string mWhat;
};

/** Runs the benchmarks the command line selects with the toolkit initialised, then prints each
    ratio whose two benchmarks ran. Returns the process exit code. */
int runBenchmarks (int argc, char** argv, const std::vector<BenchRatio>& ratios = {});
