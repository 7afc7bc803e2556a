#!/usr/bin/env bash
# Plays every game's demo player on seeds 1 to 20 (or the seeds given) for 600 s each, in parallel,
# and prints one row per run: game time reached, exit status, warning and error lines. A run
# passes when its game time ends within 10% of the asked length, it exits 0 and it logs no
# warning or error. Exits non-zero when any run fails. Long-running: not part of CTest.
#   tests/app/autopilot_soak.sh [ARENA_BINARY] [SEEDS...]
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1

arena=${1:-build/dev/bin/arena}
shift || true
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=($(seq 1 20))
seconds=${SOAK_SECONDS:-600}
games=(Prendak_3D_Shooting_Gun Velmora_Dustrel Velmora_Quillet Harvoc_Fight Useless)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one() {
    local arena=$1 seconds=$2 work=$3 game=$4 seed=$5
    local out=$work/$game-$seed
    local saves
    saves=$(mktemp -d "$work/saves.XXXXXX")
    "$arena" play --game "$game" --seed "$seed" --seconds "$seconds" --save-dir "$saves" \
        >"$out.stdout" 2>"$out.stderr"
    local rc=$?
    local game_time warnings errors
    game_time=$(sed -nE 's/.* ([0-9.]+)s game time.*/\1/p' "$out.stdout" | head -n1)
    warnings=$(grep -c '^\[warning\]' "$out.stderr")
    errors=$(grep -c '^\[error\]' "$out.stderr")
    local verdict=ok
    if [[ $rc -ne 0 || $warnings -ne 0 || $errors -ne 0 || -z $game_time ]] ||
        ! awk -v t="$game_time" -v s="$seconds" 'BEGIN { exit !(t >= 0.9 * s && t <= 1.1 * s) }'; then
        verdict=FAIL
    fi
    printf '%-24s %4s %10s %4s %8s %6s  %s\n' "$game" "$seed" "${game_time:--}" "$rc" "$warnings" "$errors" "$verdict"
}
export -f one

printf '%-24s %4s %10s %4s %8s %6s  %s\n' game seed game_time exit warnings errors verdict
for game in "${games[@]}"; do
    for seed in "${seeds[@]}"; do echo "$game $seed"; done
done | xargs -P 8 -n 2 bash -c 'one "$0" "$1" "$2" "$3" "$4"' "$arena" "$seconds" "$work" |
    sort -k1,1 -k2,2n | tee "$work/table"
failed=$(grep -c 'FAIL$' "$work/table")
echo "failed: $failed of $(wc -l <"$work/table")"
[[ $failed -eq 0 ]]
