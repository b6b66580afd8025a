#pragma once
// EXIF date texts ("YYYY:MM:DD HH:MM:SS") to date values.

#include "platform/datetime/DateValue.h"

#include <QString>

// Reads the fields at their fixed positions (year 0-3, month 5-6, day 8-9, hour 11-12,
// minute 14-15, second 17-18); the separators between them are not checked, so
// "2004-05-06 07.08.09" reads too. A field that is no number or an impossible moment gives 0.
TDateTime ExifDateToValue(const QString& text);
