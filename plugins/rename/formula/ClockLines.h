#pragma once
// A photo's date variables as its camera's corrected clock gives them: the project's clock
// corrections are applied to the lines read from the disk, before any formula sees them, so
// every mask names the photo by the same corrected moment.

#include "platform/clock/ClockCorrections.h"
#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/formula/VariableSubstitution.h"

#include <QStringList>

// Puts right the date lines (DATETIME, DATETIMEORIGINAL, DATETIMEDIGITIZED) of a source's
// lines with the correction for the camera of the photo at Path: each date-time text is read
// back with the regional settings it was written with, corrected and written again. Answers
// the correction applied; nullptr (the lines unchanged) when none applies or the lines hold
// no date. The photo's camera is read only when there are corrections and date lines.
const TClockCorrection* CorrectDateLines(QStringList& lines, const QString& path, const TClockCorrections& corrections,
                                         const RegionalSettings& rs);

// A source's lines as SourceLines reads them, put right as above; nothing (the caller's own
// reading stays) when there are no corrections, and then nothing is copied: it is asked for
// every name shown.
TSourceLinesFn CorrectedSourceLines(const TClockCorrections& corrections, const RegionalSettings& rs);
