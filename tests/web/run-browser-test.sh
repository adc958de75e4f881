#!/usr/bin/env bash
# One browser's run of browser-test.js, in a fresh work folder.
# usage: run-browser-test.sh NODE DRIVER_DIR chrome|firefox BROWSER SELFSHOW SOURCE_DIR WORK_DIR
set -euo pipefail
node=$1 driver=$2 kind=$3 browser=$4 selfshow=$5 source_dir=$6 work=$7
rm -rf "$work"
mkdir -p "$work"
NODE_PATH="$driver/node_modules" exec "$node" "$source_dir/tests/web/browser-test.js" "$kind" "$browser" "$selfshow" \
  "$source_dir" "$work"
