#pragma once
// The date a JSON sidecar beside a photo gives it: Google Takeout exports its photos with
// their metadata stripped and the date taken in such a file.

#include "platform/datetime/DateValue.h"

#include <QString>
#include <QStringList>

// The sidecar names tried for Path, in order: "IMG_1.jpg.json",
// "IMG_1.jpg.supplemental-metadata.json", "IMG_1.json", and for a copy "IMG_1(2).jpg" the
// export's "IMG_1.jpg(2).json".
QStringList SidecarNames(const QString& path);

// photoTakenTime.timestamp (seconds since 1970 in UTC, as text or as a number) of the first
// sidecar that exists, in local time; 0 when none exists or the first one gives no moment.
TDateTime SidecarDate(const QString& path);
