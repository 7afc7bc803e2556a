#!/usr/bin/env bash
# Installs what is missing, builds the dev preset and runs every benchmark program, passing the
# given arguments (e.g. --benchmark_filter=...) to each.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
bash scripts/build.sh dev

shopt -s nullglob
benches=(build/dev/bin/bench_*)
if [[ ${#benches[@]} -eq 0 ]]; then
    echo "bench: no benchmark programs built"
    exit 0
fi
status=0
for b in "${benches[@]}"; do
    [[ -x $b ]] || continue
    echo "== ${b##*/}"
    "$b" "$@" || { echo "bench: ${b##*/} failed" >&2; status=1; }
done
exit "$status"
