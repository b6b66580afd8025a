#pragma once
// Where the organising tools read a photo's facts. The program reads the disk; a benchmark or
// a test may wrap the readers to count or replace the reads.

#include "app/tools/PhotoFacts.h"

#include <functional>

struct TPhotoFactReader {
    std::function<TDateTime(const QString&)> Date = GetPhotoDate;
    std::function<qint64(const QString&)> Size = GetPhotoSize;
};
