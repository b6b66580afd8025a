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
        return {writtenByRun, false, false};
    // Elsewhere one look at the target says whether anything is there and whether it is the source.
    return FileActions::LookAtTarget(source, target, sourceFacts.Device, sourceFacts.Inode);
}

const FileActions::TFolderLook& TTargetFolders::Look(const QString& folder)
{
    auto known = m_looks.constFind(folder);
    if (known == m_looks.constEnd())
        known = m_looks.insert(folder, FileActions::LookAtFolder(folder));
    return *known;
}

bool TTargetFolders::Reserve(const QString& folder, const QList<qint64>& sizes, qint64* needed, qint64* left)
{
    const FileActions::TFolderLook& look = Look(folder);
    if (look.Available < 0)
        return true;  // the system cannot say: the write itself will
    const qint64 block = qMax<qint64>(look.BlockSize, 1);
    *needed = 0;
    for (const qint64 size : sizes)
        *needed += (size + block - 1) / block * block;
    auto it = m_left.find(look.Device);
    if (it == m_left.end())
        it = m_left.insert(look.Device, look.Available);
    *left = *it;
    if (*needed > *it)
        return false;
    *it -= *needed;
    return true;
}
