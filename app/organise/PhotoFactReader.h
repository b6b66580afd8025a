#pragma once
// Where the organising tools read a photo's facts. The program reads the disk; a benchmark or
// a test may wrap the readers to count or replace the reads.

#include "app/tools/PhotoFacts.h"
#include "platform/clock/ClockCorrections.h"

#include <functional>

struct TPhotoFactReader {
    std::function<TDateTime(const QString&)> Date = GetPhotoDate;
    std::function<qint64(const QString&)> Size = GetPhotoSize;
};

// Reader with its dates put right by a project's clock corrections (Corrections must outlive it).
inline TPhotoFactReader WithClockCorrections(TPhotoFactReader reader, const TClockCorrections& corrections)
{
    if (!corrections.IsEmpty())
        reader.Date = [date = std::move(reader.Date), &corrections](const QString& path) {
            return corrections.Apply(date(path), path);
        };
    return reader;
}
