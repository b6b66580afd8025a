#pragma once
// Writing a file whole or not at all: the content goes to a new file beside the destination,
// which is renamed over it once complete, so an error midway never leaves half a file. An
// existing empty destination (a temporary file its caller made) is written in place and
// emptied again on an error.

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

// True when Path names an existing file that is not to be written: read-only by its owner's
// permission bit (what the user set, even when the program runs with rights that override it)
// or not writable by this process.
bool IsReadOnlyFile(const QString& path);

// Write fills the device and answers whether it succeeded. A read-only destination is refused
// and left as it is. The file gets Permissions when given, else those of the file it replaces,
// else those of any new file. Not synced to disk, as plain file copies are not: a turned copy
// costs no more than a copy.
bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                    std::optional<QFileDevice::Permissions> permissions = std::nullopt);
bool WriteWholeFile(const QString& path, const QByteArray& data,
                    std::optional<QFileDevice::Permissions> permissions = std::nullopt);
