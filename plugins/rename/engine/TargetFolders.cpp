#include "plugins/rename/engine/TargetFolders.h"
#include "plugins/rename/engine/Naming.h"
#include "plugins/rename/engine/RunJournal.h"
#include "platform/journal/FileFacts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString TTargetFolders::Make(const QString& folder)
{
    if (m_ready.contains(folder))
        return {};
    if (QFileInfo(folder).isDir()) {
        m_ready.insert(folder);
        return {};
    }
    // Every level the run makes, outermost first, so that undoing removes them innermost first.
    QStringList missing;
    for (QString level = QDir::cleanPath(folder); !QFileInfo::exists(level); level = RunPath::Folder(level)) {
        missing.prepend(level);
        if (RunPath::Folder(level) == level || RunPath::Folder(level).isEmpty())
            break;
    }
    if (const QString error = m_journal.MadeFolders(missing); !error.isEmpty())
        return error;
    if (const QString error = FileActions::MakeFolder(folder); !error.isEmpty())
        return error;
    if (const QString error = m_journal.MadeFoldersDone(missing); !error.isEmpty())
        return error;
    m_ready.insert(folder);
    for (const QString& level : std::as_const(missing))
        m_made.insert(level);
    return {};
}

FileActions::TTargetLook TTargetFolders::LookAt(const QString& source, const TFileFacts& sourceFacts, const QString& target,
                                                bool writtenByRun) const
{
    // Should another program put a file in a folder the run made meanwhile, the kernel still
    // refuses to write over it.
    if (m_made.contains(RunPath::Folder(target)))
        return {writtenByRun, false};
    // Elsewhere one look at the target says whether anything is there and whether it is the source.
    const FileActions::TTargetLook look = FileActions::LookAtTarget(target, sourceFacts.Device, sourceFacts.Inode);
    return {look.Taken, look.IsSource || source == target};
}

qint64 TTargetFolders::NameMax(const QString& folder)
{
    auto known = m_nameMax.constFind(folder);
    if (known == m_nameMax.constEnd())
        known = m_nameMax.insert(folder, FileActions::NameMax(folder));
    return *known;
}
