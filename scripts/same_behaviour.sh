#!/usr/bin/env bash
# Checks that two builds of the game play exactly alike: each runs the same headless sessions
# (a plain one, the bot with its pacing report, and the full market with the scripted finger) in
# the same data folder, and every file they leave (dump, store, save, log, analytics, report)
# must match byte for byte. Meant for work that should change speed and nothing else.
#   scripts/same_behaviour.sh REFERENCE_MARKET CANDIDATE_MARKET [FULL_MARKET_SETUP]
# The setup program defaults to the one beside the candidate.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 REFERENCE_MARKET CANDIDATE_MARKET [FULL_MARKET_SETUP]" >&2
  exit 2
fi
reference=$(realpath "$1")
candidate=$(realpath "$2")
setup=$(realpath "${3:-$(dirname "$candidate")/market_full_market_setup}")
work=$(mktemp -d /tmp/market-same-behaviour.XXXXXX)
trap 'rm -rf "$work"' EXIT

# name, then the arguments after --headless; "@full" prepares the full market first.
sessions=(
  "plain|--seed 7 --seconds 600"
  "bot|--bot --seed 3 --seconds 600"
  "full|@full --seed 1 --seconds 600"
)

# Runs one session with one build; its files land in $work/<build>/<session>/.
run() {
  local build=$1 binary=$2 name=$3 args=$4
  local data=$work/data out=$work/$build/$name
  rm -rf "$data"
  mkdir -p "$out"
  if [[ $args == @full* ]]; then
    "$setup" "$data" "$work/walk.jsonl"
    args="--input $work/walk.jsonl ${args#@full}"
  fi
  local start end
  start=$(date +%s%N)
  # shellcheck disable=SC2086  # one word per argument
  "$binary" --headless --data-dir "$data" $args --dump "$out/dump.json" \
    --report "$out/report.json" >"$out/stdout.txt" 2>"$out/stderr.txt"
  end=$(date +%s%N)
  printf '%-10s %-6s %5d ms\n' "$build" "$name" $(((end - start) / 1000000))
  # The lock holds the process id, which differs by nature.
  rm -f "$data/lock"
  cp -r "$data/." "$out/"
}

failed=0
for session in "${sessions[@]}"; do
  name=${session%%|*}
  args=${session#*|}
  run reference "$reference" "$name" "$args"
  run candidate "$candidate" "$name" "$args"
  if diff -r "$work/reference/$name" "$work/candidate/$name" >"$work/diff.txt"; then
    echo "same:      $name"
  else
    echo "DIFFERENT: $name"
    head -20 "$work/diff.txt"
    failed=1
  fi
done
exit $failed
