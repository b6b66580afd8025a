#include "platform/picture/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {

// A new file in Path's folder, created the way any new file is (same permissions as a plain
// write). Its name is short, so a destination whose name is near the file system's limit
// still gets one.
bool OpenTemporary(const QString& path, QFile& file)
{
    const QString folder = QFileInfo(path).path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(folder + QStringLiteral("/mbt-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                      QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists())
            return false;  // the folder is missing or not writable
    }
    return false;
}

}  // namespace

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner));
}

bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                    std::optional<QFileDevice::Permissions> permissions)
{
    if (IsReadOnlyFile(path))
        return false;
    if (!permissions && QFileInfo::exists(path))
        permissions = QFile::permissions(path);
    // An empty destination holds nothing to lose: it is written in place, and emptied again when
    // the write fails. That is how a caller's own temporary file gets its content (a run names
    // its temporary files in its journal, which cleans up after a kill): a second temporary file
    // beside it would be one nobody knows of.
    const QFileInfo existing(path);
    const bool inPlace = existing.isFile() && !existing.isSymLink() && existing.size() == 0;
    QFile file;
    if (inPlace) {
        file.setFileName(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
            return false;
    } else if (!OpenTemporary(path, file)) {
        return false;
    }
    bool ok = write(file);
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (ok && permissions) {
        // The owner, group and other bits; the "user" flags only describe this process's rights.
        constexpr QFileDevice::Permissions userFlags =
            QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        ok = file.setPermissions(*permissions & ~userFlags);
    }
    if (inPlace) {
        if (!ok)
            file.resize(0);
        return ok;
    }
    if (ok) {
        // Replaces an existing destination in one step (std::rename and MoveFileEx alike).
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                                QFile::encodeName(path).toStdString(), error);
        ok = !error;
    }
    if (!ok)
        file.remove();
    return ok;
}

bool WriteWholeFile(const QString& path, const QByteArray& data, std::optional<QFileDevice::Permissions> permissions)
{
    return WriteWholeFile(
        path, [&](QIODevice& device) { return device.write(data) == data.size(); }, permissions);
}
