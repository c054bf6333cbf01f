#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a Release tree with warnings as
# errors (build/), a sanitizer tree (build-asan/), the benchmarks briefly, and the web build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

market_install "${MARKET_BUILD_PACKAGES[@]}" "${MARKET_WINDOW_PACKAGES[@]}" \
  "${MARKET_WEB_PACKAGES[@]}" "${MARKET_HEADLESS_DISPLAY_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 4)
desktop=$(market_desktop_flag)

market_step "Release build with warnings as errors (build/)"
market_build build -DCMAKE_BUILD_TYPE=Release -DMARKET_WERROR=ON -DMARKET_TESTS=ON "$desktop"
market_with_display ctest --test-dir build --output-on-failure -j "$jobs"
# ctest runs each test in a process of its own, which hides state one test leaves for another:
# the whole suite also runs once in one process, in a random order that its seed replays.
shuffle_seed=${MARKET_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
market_step "All tests in one process, shuffled (MARKET_SHUFFLE_SEED=$shuffle_seed replays it)"
market_with_display ./build/market_tests --gtest_shuffle --gtest_random_seed="$shuffle_seed" \
  --gtest_brief=1

market_step "AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)"
market_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMARKET_SANITIZE=ON -DMARKET_WERROR=ON \
  -DMARKET_TESTS=ON "$desktop"
ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  market_with_display ctest --test-dir build-asan --output-on-failure -j "$jobs"

market_step "Benchmarks (figures only; speed never fails the run)"
if [[ -x build/market_bench ]]; then
  ./build/market_bench --benchmark_min_time=0.05
  market_step "A full market for 600 s of game time, headless (figure; the goal is under 0.3 s)"
  full=$(mktemp -d)
  ./build/market_full_market_setup "$full/data" "$full/walk.jsonl"
  TIMEFORMAT='%R s wall, %U s user'
  # The game's log lines stay in its data folder; the summary line and the time are printed.
  time ./build/market --headless --data-dir "$full/data" --input "$full/walk.jsonl" --seed 1 \
    --seconds 600 2>/dev/null
  rm -rf "$full"
else
  echo "no benchmarks yet"
fi

market_step "Pacing of a fresh 30-minute bot run (figures; the balance is checked by ctest)"
scripts/pacing.sh --out build/pacing 1

# ---- Web build and browser test ---------------------------------------------------------------
source scripts/web.sh
market_step "Web build (build-web/site/)"
market_web_build
market_step "Browser test (chromium, touch drag, offline start, figures)"
market_browser_test
# ---- end of web section -----------------------------------------------------------------------

market_step "All tests passed"
