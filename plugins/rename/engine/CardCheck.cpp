/*
 * Tells which removable volumes hold photos of the project and how far each one's photos are
 * secured. The constructor assigns photos to volumes, Safe and Unsafe then record what the run did
 * with each, and Volumes adds the states up. Photos on no removable volume are not tracked, so
 * reports about them change nothing.
 */
#include "plugins/rename/engine/CardCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString SysBlockText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

} // namespace

QString RemovableVolumeOf(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    // Links are resolved to the real device node; a device without one gives an empty path, which
    // the /dev/ test turns away.
    const QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).canonicalFilePath();
    if (!storage.isValid() || !device.startsWith(QLatin1String("/dev/")))
        return {};
    // /sys/class/block/<partition> leads into its disk's folder, which holds the flag.
    const QString name = QFileInfo(device).fileName();
    QString disk = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (disk.isEmpty())
        return {};
    // A partition such as sdb1 lies inside its disk's folder sdb, so one step up reaches the flag;
    // a disk used without partitions has no such file and stays as it is.
    if (QFileInfo::exists(disk + QStringLiteral("/partition")))
        disk = QFileInfo(disk).absolutePath();
    // Card readers on the SD bus (mmcblk) say they are not removable: the card is.
    const bool removable = SysBlockText(disk + QStringLiteral("/removable")) == QLatin1String("1")
                           || QFileInfo(disk).fileName().startsWith(QLatin1String("mmcblk"));
    return removable ? storage.rootPath() : QString();
}

TCardCheck::TCardCheck(const QStringList& photos, const TRemovableVolumeOf& volumeOf)
{
    QHash<QString, QString> folderVolume;
    for (const QString& photo : photos) {
        const QString folder = QFileInfo(photo).absolutePath();
        // Empty answers are remembered too, so a folder on a fixed disk is not asked about again.
        auto known = folderVolume.find(folder);
        if (known == folderVolume.end())
            known = folderVolume.insert(folder, volumeOf ? volumeOf(photo) : QString());
        if (known->isEmpty() || m_photos.contains(photo))
            continue;
        qsizetype volume = m_roots.indexOf(*known);
        if (volume < 0) {
            volume = m_roots.size();
            m_roots << *known;
        }
        m_photos.insert(photo, {int(volume), 0});
        m_order.push_back(photo);
    }
}

void TCardCheck::Safe(const QString& source, bool copied)
{
    const auto photo = m_photos.find(source);
    // Only a missing photo changes state: the first success stands, and a failed companion's -1
    // survives a later Safe.
    if (photo != m_photos.end() && photo->State == 0)
        photo->State = copied ? 1 : 2;
}

void TCardCheck::Unsafe(const QString& source)
{
    // Overrides a success already recorded, whichever call came first.
    if (const auto photo = m_photos.find(source); photo != m_photos.end())
        photo->State = -1;
}

std::vector<TCardCheck::TVolume> TCardCheck::Volumes() const
{
    std::vector<TVolume> volumes(size_t(m_roots.size()));
    for (qsizetype i = 0; i < m_roots.size(); ++i)
        volumes[size_t(i)].Root = m_roots[i];
    // States 0 and -1 both end in Missing, so Total equals Copied plus Identical plus the length
    // of Missing.
    for (const QString& source : m_order) {
        const TPhoto& photo = m_photos[source];
        TVolume& v = volumes[size_t(photo.Volume)];
        ++v.Total;
        if (photo.State == 1)
            ++v.Copied;
        else if (photo.State == 2)
            ++v.Identical;
        else
            v.Missing << source;
    }
    return volumes;
}
