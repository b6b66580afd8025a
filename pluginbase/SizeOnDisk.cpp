#include "pluginbase/SizeOnDisk.h"
#include "platform/errors/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/stat.h>

void TSizeOnDisk::BeginRecount()
{
    m_recounting = true;
    m_blockSizes.clear();
}

void TSizeOnDisk::EndRecount()
{
    m_recounting = false;
    m_blockSizes.clear();
}

qint64 TSizeOnDisk::Of(const QString& filePath)
{
    // One stat gives the kind, the length and the volume (its device number).
    struct stat facts {};
    if (filePath.isEmpty() || ::stat(QFile::encodeName(filePath).constData(), &facts) != 0 ||
        (facts.st_mode & S_IFMT) != S_IFREG)
        return 0;
    const qint64 block = BlockSize(quint64(facts.st_dev), filePath);
    return (qint64(facts.st_size) + block - 1) / block * block;
}

qint64 TSizeOnDisk::BlockSize(quint64 volume, const QString& filePath)
{
    if (m_recounting)
        if (const auto known = m_blockSizes.constFind(volume); known != m_blockSizes.cend())
            return *known;
    const QString folder = QFileInfo(filePath).absolutePath();
    const QStorageInfo storage(folder);
    const qint64 block = storage.isValid() ? storage.blockSize() : 0;
    if (block <= 0)
        throw EMarrowbyError(QStringLiteral("GetDiskFreeSpace failed.  Error #%1: %2")
                                 .arg(0)
                                 .arg(QStringLiteral("taille de bloc inconnue pour %1").arg(folder)));
    if (m_recounting)
        m_blockSizes.insert(volume, block);
    return block;
}
