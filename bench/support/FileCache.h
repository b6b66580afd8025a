#pragma once
// The system's page cache, for cold-cache runs.

#include <QFile>
#include <unistd.h>

// Writes dirty pages back and drops the page cache; false when not allowed (needs root).
inline bool DropFileCache()
{
    sync();
    QFile control(QStringLiteral("/proc/sys/vm/drop_caches"));
    return control.open(QIODevice::WriteOnly) && control.write("3") == 1;
}
