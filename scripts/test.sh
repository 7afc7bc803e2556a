#!/usr/bin/env bash
# Installs what is missing, builds the asan preset and runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the render tests (each game in a window) under a virtual X server,
# then builds the suites whose code runs threads under ThreadSanitizer and runs them directly.
# Exits non-zero on any failure; the last line is the tally.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

# The suites with service threads or the game-thread dispatcher; the rest are single-threaded and
# gain nothing from a second sanitizer build.
tsan_suites=(test_engine_core test_engine_ads test_engine_online test_engine_net test_engine_analytics test_engine_store)

jobs=$(nproc)
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${TSAN_OPTIONS:+:$TSAN_OPTIONS}"

logs=build/test-logs
passed=0
failed=0
notes=()

fail() {
    notes+=("$1")
    failed=$((failed + 1))
}

# Adds a plain gtest binary's log to the tally; sets p and f to its passed and failed counts.
count_gtest() {
    p=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$1" | tail -n1)
    f=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' "$1" | tail -n1)
    p=${p:-0}
    f=${f:-0}
    passed=$((passed + p))
    failed=$((failed + f))
}

bash scripts/setup.sh || { echo "test: setup failed"; echo "total: 0 passed, 1 failed"; exit 1; }
rm -rf "$logs" && mkdir -p "$logs"

# --- layers: game/ includes only down its layers, with no cycle between folders -----------------
echo "== layers"
if bash scripts/check_layers.sh; then
    passed=$((passed + 1))
else
    fail "layers: game/ includes against its layers"
fi

# --- asan: the whole tree, every registered test -------------------------------------------------
echo "== asan: build"
if cmake --preset asan && cmake --build --preset asan -j"$jobs"; then
    echo "== asan: ctest"
    ctest --preset asan -j"$jobs" --output-on-failure 2>&1 | tee "$logs/asan-ctest.log"
    rc=${PIPESTATUS[0]}
    line=$(grep -E '[0-9]+ tests? failed out of [0-9]+' "$logs/asan-ctest.log" | tail -n1)
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        f=${BASH_REMATCH[1]}
        t=${BASH_REMATCH[2]}
        passed=$((passed + t - f))
        failed=$((failed + f))
        [[ $f -eq 0 ]] || notes+=("asan: $f of $t tests failed")
    fi
    if [[ $rc -ne 0 && ! $line =~ [1-9][0-9]*\ tests?\ failed ]]; then
        fail "asan: ctest exited $rc"
    fi
else
    fail "asan: build failed"
fi

# --- render: each game drawn in a real window, under a virtual X server ----------------------------
# Not in CTest: it needs an X server. xvfb-run starts one, with Mesa's software OpenGL.
render_bin=build/asan/bin/test_render_window
if [[ ! -x $render_bin ]]; then
    fail "render: $render_bin was not built"
elif ! command -v xvfb-run >/dev/null 2>&1 || ! timeout 60 xvfb-run -a true >/dev/null 2>&1; then
    echo "== render: skipped: no X server can be started (xvfb-run)"
else
    echo "== render: $render_bin under xvfb-run"
    log=$logs/render-window.log
    LIBGL_ALWAYS_SOFTWARE=1 LSAN_OPTIONS="suppressions=$PWD/tests/render/window/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        timeout 900 xvfb-run -a -s "-screen 0 1280x720x24" "$render_bin" >"$log" 2>&1
    rc=$?
    count_gtest "$log"
    if [[ $rc -eq 0 ]]; then
        echo "== render: $p passed; screenshots in build/screenshots/"
    else
        echo "== render: exit $rc, $p passed, $f failed; output:"
        cat "$log"
        if [[ $f -eq 0 ]]; then fail "render: test_render_window exited $rc"; else notes+=("render: $f tests failed"); fi
    fi
fi

# --- tsan: only the threaded suites, run as plain gtest binaries ---------------------------------
# gcc's ThreadSanitizer cannot map its shadow memory on kernels with high mmap randomisation;
# running without address randomisation sidesteps that where the kernel allows it.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    no_aslr=(setarch "$(uname -m)" -R)
fi

echo "== tsan: configure"
if cmake --preset tsan; then
    mapfile -t known < <(ninja -C build/tsan -t targets all 2>/dev/null | cut -d: -f1)
    targets=()
    for s in "${tsan_suites[@]}"; do
        for k in "${known[@]}"; do
            if [[ $k == "$s" ]]; then targets+=("$s"); break; fi
        done
    done
    if [[ ${#targets[@]} -eq 0 ]]; then
        echo "== tsan: no threaded suites in the tree yet"
    else
        echo "== tsan: build ${targets[*]}"
        if cmake --build --preset tsan -j"$jobs" --target "${targets[@]}"; then
            pids=()
            for s in "${targets[@]}"; do
                timeout 900 "${no_aslr[@]}" "build/tsan/bin/$s" >"$logs/tsan-$s.log" 2>&1 &
                pids+=($!)
            done
            for i in "${!targets[@]}"; do
                s=${targets[$i]}
                wait "${pids[$i]}"
                rc=$?
                log=$logs/tsan-$s.log
                count_gtest "$log"
                if [[ $rc -eq 0 ]]; then
                    echo "== tsan: $s: $p passed"
                else
                    echo "== tsan: $s: exit $rc, $p passed, $f failed; output:"
                    cat "$log"
                    if [[ $f -eq 0 ]]; then
                        fail "tsan: $s exited $rc"
                    else
                        notes+=("tsan: $s: $f tests failed")
                    fi
                fi
            done
        else
            fail "tsan: build failed"
        fi
    fi
else
    fail "tsan: configure failed"
fi

echo
for n in "${notes[@]}"; do echo "test: $n"; done
echo "total: $passed passed, $failed failed"
[[ $failed -eq 0 && ${#notes[@]} -eq 0 ]]
