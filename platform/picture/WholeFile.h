#pragma once
// Writing a file whole or not at all: the content goes to a new file beside the destination,
// which is renamed over it once complete, so an error midway never leaves half a file.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

// Write fills the device and answers whether it succeeded. Not synced to disk, as plain file
// copies are not: a turned copy costs no more than a copy.
bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write);
bool WriteWholeFile(const QString& path, const QByteArray& data);
