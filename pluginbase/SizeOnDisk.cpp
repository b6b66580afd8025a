/*
 * Of asks Status for the file's facts, then BlockSize for its volume, and rounds up. During a
 * recount the facts come from the read-ahead when it has them, else from the reader that keeps a
 * folder open; outside one, each question reads the file directly and keeps nothing.
 */
#include "pluginbase/SizeOnDisk.h"
#include "platform/errors/Errors.h"

#include <QFileInfo>
#include <QStorageInfo>

TSizeOnDisk::TSizeOnDisk() = default;

TSizeOnDisk::~TSizeOnDisk() = default;

void TSizeOnDisk::BeginRecount()
{
    m_recounting = true;
    m_blockSizes.clear();
}

void TSizeOnDisk::Announce(const QStringList& files)
{
    if (!m_recounting)
        return;
    // Dropped before the new one is made: the assignment alone would build the new read-ahead
    // while the old one still existed.
    m_ahead.reset();
    // Each batch is read with a folder of its own kept open: the worker's and the recount's
    // folders never take turns.
    m_ahead = std::make_unique<TReadAhead<TFileStatus>>(
        files,
        [](std::span<const QString> paths, std::span<TFileStatus> answers) {
            TFolderStatusReader reader;
            for (size_t i = 0; i < paths.size(); ++i)
                answers[i] = reader.Read(paths[i]);
        },
        TReadAhead<TFileStatus>::TOrder::Meet);
}

void TSizeOnDisk::EndRecount()
{
    m_recounting = false;
    m_ahead.reset();
    m_blockSizes.clear();
    m_reader.Close();
}

TFileStatus TSizeOnDisk::Status(const QString& filePath)
{
    if (!m_recounting)
        return ReadFileStatus(filePath);
    if (m_ahead)
        if (const std::optional<TFileStatus> read = m_ahead->Take(filePath))
            return *read;
    return m_reader.Read(filePath);
}

qint64 TSizeOnDisk::Of(const QString& filePath)
{
    const TFileStatus facts = Status(filePath);
    if (!facts.Regular)
        return 0;
    const qint64 block = BlockSize(facts.Device, filePath);
    // With blocks of 4096, 5000 bytes give 9095 / 4096 = 2 blocks, so 8192; 4096 bytes stay 4096
    // and an empty file takes 0.
    return (facts.Size + block - 1) / block * block;
}

qint64 TSizeOnDisk::BlockSize(quint64 volume, const QString& filePath)
{
    if (m_recounting)
        if (const auto known = m_blockSizes.constFind(volume); known != m_blockSizes.cend())
            return *known;
    const QString folder = QFileInfo(filePath).absolutePath();
    const QStorageInfo storage(folder);
    const qint64 block = storage.isValid() ? storage.blockSize() : 0;
    // Of divides by this value, so 0 must not get through. Nothing has been stored yet, so the
    // volume's next file asks again.
    if (block <= 0)
        throw EMarrowbyError(QStringLiteral("GetDiskFreeSpace failed.  Error #%1: %2")
                                 .arg(0)
                                 .arg(QStringLiteral("taille de bloc inconnue pour %1").arg(folder)));
    if (m_recounting)
        m_blockSizes.insert(volume, block);
    return block;
}
