#!/usr/bin/env bash
# Builds the program, its plug-in and its data (not the tests) and starts the program from the
# build's output folder, passing it the arguments (a project file to open).
#   tools/run.sh --demo   the program's main job without a window (tools/demo.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MBT_BUILD_DIR:-$root/build}"
if [ "${1:-}" = "--demo" ]; then
  exec bash "$root/tools/demo.sh"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MESSAGE
tools/run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the program's window
could not be seen. Start it from a desktop session (or over ssh -X), or run it headless:
  tools/run.sh --demo                                 a demonstration project, generated headless
  $build/bin/MarrowbyTools --generate PROJECT.mrn     runs a saved project headless
Running the demonstration now.
MESSAGE
  exec bash "$root/tools/demo.sh"
fi

bash "$root/tools/build.sh" MarrowbyTools PlgMBTRen mbt_data
exec "$build/bin/MarrowbyTools" "$@"
