#!/usr/bin/env bash
# Runs one fuzzer. replay: every input of the corpus once. explore: new
# inputs for a bounded time, starting from the corpus, which stays as it is
# (what is found goes to WORK/new, a failing input to WORK/artifacts).
# runs: as explore, but a fixed number of inputs from a fixed seed, so that a
# run finds the same inputs each time and a failure comes again with its seed.
#   run-fuzzer.sh replay  FUZZER CORPUS WORK
#   run-fuzzer.sh explore FUZZER CORPUS WORK SECONDS [libFuzzer options...]
#   run-fuzzer.sh runs    FUZZER CORPUS WORK SEED RUNS [libFuzzer options...]
set -euo pipefail
mode=$1 fuzzer=$2 corpus=$3 work=$4
shift 4
mkdir -p "$work/new" "$work/artifacts"
case $mode in
replay)
  inputs=("$corpus"/*)
  exec "$fuzzer" -artifact_prefix="$work/artifacts/" "${inputs[@]}" ;;
explore)
  seconds=$1
  shift
  exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$@" "$work/new" "$corpus" ;;
runs)
  seed=$1 runs=$2
  shift 2
  # The inputs found are not kept: the next run starts from the corpus alone, as this one did.
  rm -rf "$work/new"
  mkdir -p "$work/new"
  echo "fuzzing from seed $seed, $runs inputs; again with: $0 runs $fuzzer $corpus $work $seed $runs $*"
  exec "$fuzzer" -seed="$seed" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$@" "$work/new" "$corpus" ;;
*)
  echo "usage: run-fuzzer.sh replay|explore|runs FUZZER CORPUS WORK [SECONDS|SEED RUNS] [OPTIONS...]" >&2
  exit 2 ;;
esac
