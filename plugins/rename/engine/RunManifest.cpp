/*
 * Lists each file that arrives under the root through a manifest writer, handing it a callback
 * that enters the manifest's own path in the undo journal.
 */
#include "plugins/rename/engine/RunManifest.h"
#include "plugins/rename/engine/RunJournal.h"

TRunManifest::TRunManifest(const QString& root, const QDateTime& started, TRunJournal& journal)
    : m_root(root), m_writer(root, started), m_journal(journal)
{
}

QString TRunManifest::Add(const QString& target, const TContentHash& hash, bool* unlisted)
{
    *unlisted = !target.startsWith(m_root + QLatin1Char('/'));
    // The slash matters: with root /t, the file /t2/a.jpg is outside and is left unlisted without
    // an error.
    if (*unlisted)
        return {};
    return m_writer.Add(target, hash, [this](const QString& path) { return m_journal.Manifest(path); }, unlisted);
}
