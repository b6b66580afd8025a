#pragma once
// The open dialog's filter: one entry for every project type at once, then one per type.

#include "app/i18n/MainMessages.h"
#include "pluginapi/PlugInInterface.h"

// The filter in the "name|pattern|name|pattern" form.
QString BuildOpenFilter(const TMainMessages& messages, const QList<ITesseraPlugIn*>& plugins);
// The same filter in Qt's "name (pattern);;name (pattern)" form.
QString QtFileFilter(const QString& pairFilter);
