#!/usr/bin/env bash
# organise of N photos into month folders (a copy), against exiftool's one-line sort
#   exiftool -o . '-Directory<DateTimeOriginal' -d DIR/%Y/%m
# and against the same run through the project organise saves (--generate), in interleaved
# rounds; prints each round's wall times (s), then the minimum and the median of each.
#   bench/cli/organise.sh BUILD [N=2000] [ROUNDS=5]
set -euo pipefail
build=$(cd "$1" && pwd)
count=${2:-2000}
rounds=${3:-5}
program=$build/bin/MarrowbyTools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_DATA_HOME=$work/home/data LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$work/photos" "$HOME"

# One small JPEG with EXIF, N copies, each with its own date taken (one every 5 hours).
"$build/demo/mbt_demo_photos" "$work/seed" 1 >/dev/null
python3 - "$work" "$count" <<'PY'
import datetime, shutil, sys
work, count = sys.argv[1], int(sys.argv[2])
seed = f"{work}/seed/photos/IMG_0001.jpg"
start = datetime.datetime(2023, 1, 1, 8, 0, 0)
with open(f"{work}/dates.args", "w") as args:
    for i in range(count):
        path = f"{work}/photos/P{i:05d}.jpg"
        shutil.copyfile(seed, path)
        taken = start + datetime.timedelta(hours=5 * i)
        args.write(f"-DateTimeOriginal={taken:%Y:%m:%d %H:%M:%S}\n-overwrite_original\n{path}\n-execute\n")
PY
exiftool -q -@ "$work/dates.args" >/dev/null

organise=("$program" organise "$work/photos" --classify month --action copy)
# The saved project: built and planned once, untimed.
"${organise[@]}" --target "$work/unused" --dry-run --save-project "$work/saved.mrn" >/dev/null

TIMEFORMAT=%R
seconds() { { time "$@" >/dev/null 2>&1; } 2>&1; }
declare -a a b c
printf '%-6s %10s %10s %10s\n' round organise exiftool generate
for ((r = 1; r <= rounds; ++r)); do
  rm -rf "$work/t1" "$work/t2" "$work/t3"
  a[r]=$(seconds "${organise[@]}" --target "$work/t1")
  b[r]=$(seconds exiftool -q -o . '-Directory<DateTimeOriginal' -d "$work/t2/%Y/%m" "$work/photos")
  c[r]=$(seconds "$program" --generate "$work/saved.mrn" --target "$work/t3" --action copy --no-save --update-project no)
  printf '%-6s %10s %10s %10s\n' "$r" "${a[r]}" "${b[r]}" "${c[r]}"
done
stats() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "%10s %10s", v[1], v[int((NR+1)/2)]}'; }
printf '%-6s %21s %21s %21s\n' "" "organise min median" "exiftool min median" "generate min median"
printf '%-6s %s %s %s\n' stats "$(stats "${a[@]:1}")" "$(stats "${b[@]:1}")" "$(stats "${c[@]:1}")"
copied=$(find "$work/t1" -name '*.jpg' | wc -l); sorted=$(find "$work/t2" -name '*.jpg' | wc -l)
echo "photos copied: organise $copied, exiftool $sorted"
