#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $MBT_BUILD_DIR).
#   tools/build.sh               everything (the program, its plug-in, the data, the tests)
#   tools/build.sh TARGET...     only the named targets
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MBT_BUILD_DIR:-$root/build}"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
