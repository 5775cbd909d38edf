#!/usr/bin/env bash
# Installs the dependencies and builds the optimised program into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTELVO_BUILD_TESTS=OFF -DTELVO_BUILD_BENCHMARKS=OFF
cmake --build build --target Telvo -j"$(nproc)"
