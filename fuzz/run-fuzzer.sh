#!/usr/bin/env bash
# Runs one fuzzer. replay: every input of the corpus once. explore: new
# inputs for a bounded time, starting from the corpus, which stays as it is
# (what is found goes to WORK/new, a failing input to WORK/artifacts).
#   run-fuzzer.sh replay  FUZZER CORPUS WORK
#   run-fuzzer.sh explore FUZZER CORPUS WORK SECONDS [libFuzzer options...]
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
*)
  echo "usage: run-fuzzer.sh replay|explore FUZZER CORPUS WORK [SECONDS OPTIONS...]" >&2
  exit 2 ;;
esac
