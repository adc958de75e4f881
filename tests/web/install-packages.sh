#!/usr/bin/env bash
# Installs the browser driver the web tests use (npm puppeteer-core, which
# downloads no browser: the tests run the system's Chromium and Firefox ESR)
# into the build tree, again only when the lock file changed.
set -euo pipefail
source_dir=$1 target=$2
mkdir -p "$target"
if [ -d "$target/node_modules/puppeteer-core" ] && cmp -s "$source_dir/package-lock.json" "$target/package-lock.json"; then
  exit 0
fi
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target/"
cd "$target"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
