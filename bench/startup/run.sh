#!/bin/sh
# Measures the start-up time from launch to the New dialog (splash excluded) of the real main
# window with the plug-ins of the build's output folder, under a virtual X display.
#   bench/startup/run.sh [build folder]     (default: build-startup beside the sources)
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build-startup}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON -DMBT_BUILD_TESTS=OFF -DMBT_SKIP_MODULES= >/dev/null
cmake --build "$build" --target startup_bench MarrowbyTools --parallel 2
cmake --build "$build" --target PlgMBTRen --parallel 2 || echo "PlgMBTRen did not build: measuring without it" >&2
exec xvfb-run -a "$build/bench/startup_bench"
