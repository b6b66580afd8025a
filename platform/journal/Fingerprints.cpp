#include "platform/journal/Fingerprints.h"

#include <QDateTime>
#include <QFileInfo>

TFingerprints::TFingerprints(QStringList order) : m_order(std::move(order)) {}

TFingerprints::~TFingerprints() = default;

TFileFacts TFingerprints::Of(const QString& source, const TFileFacts& status, const QString& targetFolder, bool copy)
{
    // A file written in the last moments could be written again within the same tick of the
    // file system's clock, its time unchanged: only an older time tells every later write.
    const bool settled = status.MTimeSec < QDateTime::currentSecsSinceEpoch() - SettledSeconds;
    if (!copy && status.Exists && settled && KeepsIdentity(source, status, targetFolder))
        return status;
    using TAhead = TReadAhead<TFileFacts>;
    if (!m_prefetch)
        m_prefetch = std::make_unique<TAhead>(m_order, TAhead::EachFile(&FileFacts::Read), TAhead::TOrder::Follow);
    if (std::optional<TFileFacts> facts = m_prefetch->Take(source))
        return *facts;
    return FileFacts::Read(source);
}

bool TFingerprints::KeepsIdentity(const QString& source, const TFileFacts& facts, const QString& targetFolder)
{
    auto keeps = m_keepsInodes.constFind(facts.Device);
    if (keeps == m_keepsInodes.constEnd())
        keeps = m_keepsInodes.insert(facts.Device, FileFacts::KeepsInodes(source));
    return *keeps && FolderDevice(targetFolder) == facts.Device;
}

quint64 TFingerprints::FolderDevice(const QString& folder)
{
    auto known = m_folderDevices.constFind(folder);
    if (known == m_folderDevices.constEnd()) {
        // A folder the run has still to make lies on the file system of its nearest existing parent.
        QString existing = QFileInfo(folder).absoluteFilePath();
        TFileFacts facts = FileFacts::Stat(existing);
        while (!facts.Exists && QFileInfo(existing).absolutePath() != existing) {
            existing = QFileInfo(existing).absolutePath();
            facts = FileFacts::Stat(existing);
        }
        known = m_folderDevices.insert(folder, facts.Exists ? facts.Device : ~quint64(0));
    }
    return *known;
}
