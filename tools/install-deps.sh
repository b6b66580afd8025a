#!/usr/bin/env bash
# Installs every Debian package MarrowbyTools needs to build, run and test.
# Idempotent: when everything is present it prints nothing and exits at once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-translations-l10n libgl-dev
  libexiv2-dev libturbojpeg0-dev libgif-dev
  # HEIC/HEIF/AVIF pictures; the metadata and a frame of videos
  libheif-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  # XXH3-128: verified copies and their manifests
  libxxhash-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  libimage-exiftool-perl
  libjpeg-turbo-progs jhead
  # the tests make their HEIC, AVIF and video files with these
  libheif-examples ffmpeg
  # the tests check a run's manifest with xxh128sum, as a user would
  xxhash
  # a test runs the TIFF turn under its memory checker
  valgrind
  # the target name rules' tests make FAT images (mkfs.vfat) to mount where the machine allows
  dosfstools
  # the ingest benchmark compares a verified copy run with rsync -c
  rsync
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
