#pragma once
// Whether a memory card may be formatted after a verified run: for each removable volume that
// holds photos of the project, whether every one of them was copied and read back, or found
// with the same bytes at the target. The volumes are asked of the system once per folder.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The mount point of the removable volume holding Path; empty when it is on no removable volume.
using TRemovableVolumeOf = std::function<QString(const QString& path)>;
// The system's answer: the block device under Path's mount (QStorageInfo) and its removable
// flag, or a memory card reader's device, in /sys/block.
QString RemovableVolumeOf(const QString& path);

class TCardCheck {
public:
    TCardCheck(const QStringList& photos, const TRemovableVolumeOf& volumeOf);

    bool Empty() const { return m_roots.isEmpty(); }
    // Source is safe at the target: copied and read back (Copied), or found identical there.
    void Safe(const QString& source, bool copied);
    // A companion of the photo Source could not be copied: its card is not safe to format.
    void Unsafe(const QString& source);

    struct TVolume {
        QString Root;
        int Total = 0, Copied = 0, Identical = 0;
        QStringList Missing;  // photos not safe, in the project's order
    };
    std::vector<TVolume> Volumes() const;

private:
    struct TPhoto {
        int Volume = 0;
        int State = 0;  // 0 missing, 1 copied, 2 identical, -1 a companion failed
    };
    QStringList m_roots;
    std::vector<QString> m_order;
    QHash<QString, TPhoto> m_photos;
};
