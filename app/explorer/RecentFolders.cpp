#include "app/explorer/RecentFolders.h"

#include <QDir>
#include <QSettings>

namespace {
const QString SettingsKey = QStringLiteral("JvMRUManager1/Folders");

// One spelling per folder, so "/a/b/" and "/a/b" are the same entry.
QString Normalised(const QString& folder) { return QDir::cleanPath(folder); }
} // namespace

void TRecentFolders::Add(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return;
    const QString entry = Normalised(folder);
    m_folders.removeAll(entry);
    m_folders.prepend(entry);
    while (m_folders.size() > Maximum)
        m_folders.removeLast();
}

void TRecentFolders::Load()
{
    m_folders.clear();
    const QStringList stored = QSettings().value(SettingsKey).toStringList();
    // Added oldest first, so a hand-edited list still ends up without duplicates.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it)
        Add(*it);
}

void TRecentFolders::Store() const { QSettings().setValue(SettingsKey, m_folders); }
