#!/bin/sh
# Times the dry run of a generated project of many photos and reports its peak memory.
#   bench/rename/dryrun.sh BUILD_FOLDER [photos=100000] [folders=1000] [work folder]
# The build folder must hold bin/MarrowbyTools, bin/PlgMBTRen.so and bin/rename_project_gen
# (configure with -DMBT_BUILD_BENCH=ON). The photos stay in the work folder (default
# /tmp/mbt-rename-dryrun) for the next run: about 4 KB of disk per photo.
set -eu
build=$1
photos=${2:-100000}
folders=${3:-1000}
work=${4:-/tmp/mbt-rename-dryrun}
mkdir -p "$work"
"$build/bin/rename_project_gen" "$work/project-$photos.mrn" "$work/photos" "$photos" "$folders"
# The plan goes to a file: printing 100,000 lines to a terminal would be timed too.
status=0
QT_QPA_PLATFORM=offscreen /usr/bin/time -f "dry run of $photos photos: %e s, peak %M KiB" \
  "$build/bin/MarrowbyTools" --generate "$work/project-$photos.mrn" --dry-run >"$work/plan.txt" || status=$?
echo "exit code $status; $(wc -l <"$work/plan.txt") lines of plan in $work/plan.txt"
