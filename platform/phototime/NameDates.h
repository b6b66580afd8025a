#pragma once
// Dates that cameras and phones write into their file names, for a photo whose metadata has
// none (a messenger strips it, a screenshot never had it).

#include "platform/datetime/DateValue.h"

#include <QString>
#include <span>

struct TNamePattern {
    const char* pattern;  // a regular expression on the base name, with the named fields
                          // y, mo, d and optionally h, mi, s, ms
    const char* example;  // a name it reads
};

// Tried in order; the first that matches and gives a valid moment wins.
std::span<const TNamePattern> NamePatterns();

// The date in the file name of Path (its folders are not read), in local time as the device
// wrote it; 0 when no pattern gives one. A pattern without a time gives midnight.
TDateTime FileNameDate(const QString& path);
