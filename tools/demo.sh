#!/usr/bin/env bash
# The program's main job in one command, with no display needed: a few photos with EXIF dates
# in a temporary folder, a project naming them by their shot date ("Date de prise de vue"),
# the dry-run plan, the run itself (a copy into a temporary target) and where the result is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MBT_BUILD_DIR:-$root/build}"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target MarrowbyTools PlgMBTRen mbt_data mbt_demo_photos --parallel "$(nproc)" >/dev/null

demo="$(mktemp -d "${TMPDIR:-/tmp}/marrowby-demo.XXXXXX")"
export XDG_CONFIG_HOME="$demo/settings"  # the demo leaves the user's own settings alone
program="$build/bin/MarrowbyTools"
"$build/demo/mbt_demo_photos" "$demo" 6
echo "Photos and project: $demo (demo.mrn names each photo by its shot date)"

echo
echo "== Plan: MarrowbyTools --generate demo.mrn --dry-run --action copy --target result =="
status=0
"$program" --generate "$demo/demo.mrn" --dry-run --action copy --target "$demo/result" || status=$?
[ "$status" -ne 0 ] && echo "(the plan ends with code $status)"

echo
echo "== Run: MarrowbyTools --generate demo.mrn --action copy --target result --update-project no =="
status=0
"$program" --generate "$demo/demo.mrn" --action copy --target "$demo/result" --update-project no || status=$?
echo
if [ "$status" -eq 0 ]; then
  echo "Done. The renamed copies are in $demo/result:"
  find "$demo/result" -type f ! -name '.marrowbytools-manifest-*' | sort | sed 's/^/  /'
  for manifest in "$demo/result"/.marrowbytools-manifest-*; do
    [ -e "$manifest" ] && echo "Their checksums: cd $demo/result && xxh128sum -c ${manifest##*/}"
  done
else
  echo "The run ended with code $status; its files are in $demo."
fi
exit "$status"
