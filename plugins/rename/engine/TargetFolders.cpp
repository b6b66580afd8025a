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
                                                bool writtenByRun)
{
    // Should another program put a file in a folder the run made meanwhile, the kernel still
    // refuses to write over it.
    const QString folder = RunPath::Folder(target);
    if (m_made.contains(folder))
        return {writtenByRun, false, false};
    // Elsewhere one look at the target says whether anything is there and whether it is the source.
    FileActions::TTargetLook look = FileActions::LookAtTarget(source, target, sourceFacts.Device, sourceFacts.Inode);
    // A folder that folds case finds such a name itself; one kept to Windows' rules does not.
    // The source's own name in another case is the source, as a case-blind folder tells it.
    if (!look.Taken && Rules(folder).Target.CaseInsensitive) {
        const QString key = RunPath::Name(target).toCaseFolded();
        const bool own = RunPath::Folder(source) == folder && RunPath::Name(source).toCaseFolded() == key;
        const int others = int(CaseTwins(folder, key).size()) - (own ? 1 : 0);
        look.Taken = others > 0 || own;
        look.IsSource = look.SameFile = others == 0 && own;
    }
    return look;
}

const TNameRules& TTargetFolders::Rules(const QString& folder)
{
    auto known = m_rules.constFind(folder);
    if (known == m_rules.constEnd()) {
        TNameRules rules{Look(folder).NameMax, FileSystemNames::RulesOf(FileSystemNames::KindOf(folder))};
        if (m_windowsNames)
            rules.Target = rules.Target.With(FileSystemNames::WindowsRules());
        known = m_rules.insert(folder, rules);
    }
    return *known;
}

const QStringList& TTargetFolders::CaseTwins(const QString& folder, const QString& key)
{
    auto names = m_folded.find(folder);
    if (names == m_folded.end()) {
        names = m_folded.insert(folder, {});
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            (*names)[entry.toCaseFolded()] << entry;
    }
    static const QStringList none;
    const auto twins = names->constFind(key);
    return twins == names->constEnd() ? none : *twins;
}

QString TTargetFolders::AsSpelt(const QString& target)
{
    const QString folder = RunPath::Folder(target);
    if (QFileInfo::exists(target) || !Rules(folder).Target.CaseInsensitive)
        return target;
    const QStringList& twins = CaseTwins(folder, RunPath::Name(target).toCaseFolded());
    return twins.isEmpty() ? target : RunPath::Join(folder, twins.first());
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
