#!/usr/bin/env bash
# Fresh bot runs and their pacing: for each seed a 30-minute headless run from an empty data
# folder with its report, then the plots of all runs in one picture and the table of figures
# against the market's targets.
#
# usage: scripts/pacing.sh [--check] [--seconds S] [--out DIR] [SEED...]   (default: 1800 s, seed 1)
# Needs build/market; installs Debian's matplotlib when it is missing. With --check it exits 1
# when a run misses a target, so balancing can be checked by a script.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

seconds=1800
out=build/pacing
check=false
seeds=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --check) check=true; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) seeds+=("$1"); shift ;;
  esac
done
[[ ${#seeds[@]} -eq 0 ]] && seeds=(1)

market_install python3-matplotlib
mkdir -p "$out"
reports=()
for seed in "${seeds[@]}"; do
  rm -rf "$out/data-$seed"
  ./build/market --headless --bot --seed "$seed" --seconds "$seconds" --data-dir "$out/data-$seed" \
    --report "$out/report-$seed.json" 2>/dev/null | tail -n 1
  reports+=("$out/report-$seed.json")
done
# Debian's interpreter, which the package installs matplotlib for.
status=0
/usr/bin/python3 scripts/pacing_plots.py "$out/pacing.png" "${reports[@]}" || status=$?
# 1 is a missed target; anything else (a damaged report, a failed plot) is an error either way.
if [[ $status -eq 1 && $check == false ]]; then status=0; fi
exit "$status"
