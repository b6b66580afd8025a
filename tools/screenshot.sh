#!/usr/bin/env bash
# Takes a picture of the main window with a bound project (a folder and three photos) under a
# virtual X display, for the documentation.
#   tools/screenshot.sh [out.png]          default: docs/images/main-window.png
# The plug-ins come from the build's output folder (MBT_PLUGIN_DIR overrides it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MBT_BUILD_DIR:-$root/build-screenshot}"
out="${1:-$root/docs/images/main-window.png}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON -DMBT_BUILD_TESTS=OFF -DMBT_SKIP_MODULES= >/dev/null
cmake --build "$build" --target mbt_window_probe PlgMBTRen --parallel 2
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/bench/mbt_window_probe" screenshot "$out" "${MBT_PLUGIN_DIR:-$build/bin}"
