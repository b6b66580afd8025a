#include "pluginbase/SizeOnDisk.h"
#include "platform/errors/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TSizeOnDisk::~TSizeOnDisk() { CloseFolder(); }

void TSizeOnDisk::BeginRecount()
{
    m_recounting = true;
    m_blockSizes.clear();
}

void TSizeOnDisk::EndRecount()
{
    m_recounting = false;
    m_blockSizes.clear();
    CloseFolder();
}

void TSizeOnDisk::CloseFolder()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_folder.clear();
}

bool TSizeOnDisk::Stat(const QString& filePath, struct stat& facts)
{
    const qsizetype cut = filePath.lastIndexOf(QLatin1Char('/'));
    if (!m_recounting || cut <= 0)
        return ::stat(QFile::encodeName(filePath).constData(), &facts) == 0;
    // Photos come folder by folder: asked relative to their open folder, the system walks
    // one name instead of the whole path.
    const QStringView folder = QStringView(filePath).first(cut);
    if (m_folderFd < 0 || folder != m_folder) {
        CloseFolder();
        m_folder = folder.toString();
        m_folderFd = ::open(QFile::encodeName(m_folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_folderFd < 0)
        return ::stat(QFile::encodeName(filePath).constData(), &facts) == 0;
    return ::fstatat(m_folderFd, QFile::encodeName(filePath.sliced(cut + 1)).constData(), &facts, 0) == 0;
}

qint64 TSizeOnDisk::Of(const QString& filePath)
{
    // One stat gives the kind, the length and the volume (its device number).
    struct stat facts {};
    if (filePath.isEmpty() || !Stat(filePath, facts) || (facts.st_mode & S_IFMT) != S_IFREG)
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
