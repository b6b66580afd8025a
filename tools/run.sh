#!/usr/bin/env bash
# Builds the program and starts it from the build's output folder. Without a display it
# starts it under a virtual X display (Xvfb) and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MBT_BUILD_DIR:-$root/build}"
# --demo, and any start where no display is found: the main job without a window (demo.sh).
if [ "${1:-}" = "--demo" ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  [ "${1:-}" = "--demo" ] || echo "No display found: running the demo without a window (tools/demo.sh)."
  exec bash "$root/tools/demo.sh"
fi
bash "$root/tools/build.sh"
program="$build/bin/MarrowbyTools"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting MarrowbyTools under a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
