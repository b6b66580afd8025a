#pragma once
// Moves the values of a form's controls to and from a values list through the form's mapping
// lines "name=Component.Property". Components are found among the form's descendants by
// objectName; properties by the alias table (ui/translator). The stored key of a
// property is "Component_Property"; its "_" become "." again to find the mapping lines, so a
// component whose name holds "_" is never stored nor loaded. Unknown components, unknown
// properties and texts that do not convert are skipped line by line, silently.

#include "platform/regional/RegionalSettings.h"

#include <QStringList>

class QObject;

namespace PropertyStorage {

// Sets every mapped property from Values; a name absent from Values reads as the empty text.
void Load(QObject* form, const QStringList& mapping, const QStringList& values, const RegionalSettings& regional);

// Appends name=value for every mapped property, in mapping order.
void Save(QObject* form, const QStringList& mapping, QStringList& values);

} // namespace PropertyStorage
