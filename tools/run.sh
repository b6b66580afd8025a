#!/usr/bin/env bash
# Builds the program and starts it from the build's output folder. Without a display it
# starts it under a virtual X display (Xvfb) and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MBT_BUILD_DIR:-$root/build}"
bash "$root/tools/build.sh"
program="$build/bin/MarrowbyTools"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting MarrowbyTools under a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
