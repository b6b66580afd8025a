#include "app/explorer/RecentFolders.h"
#include "platform/settings/StoredSettings.h"

#include <QDir>

namespace {
// One spelling per folder, so "/a/b/" and "/a/b" are the same entry.
QString Normalised(const QString& folder) { return QDir::cleanPath(folder); }
} // namespace

void TRecentFolders::Add(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return;
    // A folder already listed keeps its place.
    const QString entry = Normalised(folder);
    if (m_folders.contains(entry))
        return;
    m_folders.prepend(entry);
    while (m_folders.size() > Maximum)
        m_folders.removeLast();
}

void TRecentFolders::Load()
{
    m_folders.clear();
    // Read in stored order, so a hand-edited list still ends up without duplicates or extras.
    for (const QString& stored : MainWindowSettings::RecentFolders.Read()) {
        const QString entry = Normalised(stored);
        if (!stored.trimmed().isEmpty() && !m_folders.contains(entry) && m_folders.size() < Maximum)
            m_folders.append(entry);
    }
}

void TRecentFolders::Store() const { MainWindowSettings::RecentFolders.Write(m_folders); }
