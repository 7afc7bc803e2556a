#!/usr/bin/env bash
# Installs what is missing, builds the brawl scenario in the dev preset and runs it. Prints the
# benchmark table, then one line per fighter count:
#   brawl n=N ms_per_frame=... hits=... deaths=... paths=...
# Arguments go to the benchmark program (e.g. --benchmark_filter=BM_Brawl/1000/).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset dev
cmake --build --preset dev -j"$(nproc)" --target bench_brawl_scenario
build/dev/bin/bench_brawl_scenario "$@"
