#pragma once
// The benchmark's photo set: camera-sized JPEGs (1600 x 1200) with a typical EXIF block and
// thumbnail, generated once into a folder and reused while it is complete.

#include <QString>
#include <QStringList>

// The Count photos under Folder, generated when missing.
QStringList EnsurePhotoSet(const QString& folder, int count);

inline constexpr int BenchPhotoCount = 2000;
// The benchmarks' set: BenchPhotoCount photos under MBT_BENCH_PHOTOS (default
// /tmp/mbt-photofacts-bench), generated on first use.
const QStringList& BenchPhotos();
