#include "app/project/AddPaths.h"
#include "platform/media/MediaPairs.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#ifdef Q_OS_WIN
QByteArray DirectoryIdentity(const QString& path) { return QFileInfo(path).canonicalFilePath().toUtf8(); }
#else
#include <sys/stat.h>

QByteArray DirectoryIdentity(const QString& path)
{
    struct stat facts {};
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    return QByteArray::number(quint64(facts.st_dev)) + ':' + QByteArray::number(quint64(facts.st_ino));
}
#endif

void SortAsListed(QFileInfoList& entries)
{
    // The C locale's collator compares code points only: numbers would not sort as numbers.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const QFileInfo& a, const QFileInfo& b) {
        if (a.isDir() != b.isDir())
            return a.isDir();
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
}

std::vector<bool> ItemsAmong(const QFileInfoList& entries)
{
    // A folder's listing is one folder; paths dropped together may come from several.
    QHash<QString, QStringList> byFolder;
    for (const QFileInfo& entry : entries)
        if (!entry.isDir())
            byFolder[entry.path()] << entry.fileName();
    QHash<QString, TFolderPairs> pairs;
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
        pairs.insert(it.key(), TFolderPairs(it.value()));
    std::vector<bool> items(size_t(entries.size()), false);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!entries[i].isDir())
            items[size_t(i)] = pairs.find(entries[i].path())->IsItem(entries[i].fileName());
    return items;
}

TAddPathsJob::TAddPathsJob(TProject& project, const QStringList& paths, TPhotoNode* target, TAttachMode mode)
    : m_project(project), m_target(target), m_mode(mode)
{
    if (paths.isEmpty())
        return;
    QFileInfoList entries;
    entries.reserve(paths.size());
    for (const QString& path : paths)
        entries << QFileInfo(path);
    Push(std::move(entries), target, mode);
}

void TAddPathsJob::Push(QFileInfoList entries, TPhotoNode* reference, TAttachMode mode)
{
    std::vector<bool> items = ItemsAmong(entries);
    m_frames.push_back({std::move(entries), std::move(items), 0, reference, mode});
}

void TAddPathsJob::Placed(TPhotoNode* node)
{
    ++m_nodes;
    m_made.push_back(node);
    // Inserting each path after the same node would reverse their order: the next one
    // follows the node just made.
    TFrame& frame = m_frames.back();
    if (frame.Mode == TAttachMode::InsertAfter)
        frame.Reference = node;
}

bool TAddPathsJob::AlreadyThere(const TFrame& frame, const QString& path)
{
    const TPhotoTree& tree = m_project.Tree();
    const bool inside = frame.Mode == TAttachMode::AddChildFirst || frame.Mode == TAttachMode::AddChildLast;
    const TPhotoNode* folder = !frame.Reference ? tree.TopLevelContainer()
                               : inside         ? frame.Reference
                                                : tree.ContainerOf(frame.Reference);
    auto known = m_photosIn.find(folder);
    if (known == m_photosIn.end()) {
        QSet<QString> photos;
        for (int i = 0; i < folder->ChildCount(); ++i)
            if (!folder->Child(i)->Data.IsFolder)
                photos.insert(QDir::cleanPath(folder->Child(i)->Data.FileName));
        known = m_photosIn.insert(folder, photos);
    }
    if (!known->contains(QDir::cleanPath(path))) {
        known->insert(QDir::cleanPath(path));
        return false;
    }
    if (m_duplicates++ == 0)
        m_firstDuplicate = path;
    return true;
}

void TAddPathsJob::AddEntry(const QFileInfo& entry, bool item)
{
    const QString path = entry.filePath();
    // A listing knows each entry's kind from the directory itself: only links need a stat.
    if (entry.isDir()) {
        // A folder met again (a link to a parent, two links to one folder) is not followed.
        const QByteArray identity = DirectoryIdentity(path);
        if (!identity.isEmpty() && m_visited.contains(identity))
            return;
        m_visited.insert(identity);
        const TFrame& frame = m_frames.back();
        TPhotoNode* folder = m_project.CreateFolderNode(path, frame.Reference, frame.Mode);
        if (!folder)
            return;
        Placed(folder);
        // Every entry, hidden and system ones included, as a file manager lists them; an
        // unreadable folder lists nothing and stays an empty folder node.
        QFileInfoList children = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        SortAsListed(children);
        if (!children.isEmpty())
            Push(std::move(children), folder, TAttachMode::AddChildLast);
    } else if (item) {
        const TFrame& frame = m_frames.back();
        if (AlreadyThere(frame, path))
            return;
        if (TPhotoNode* photo = m_project.AddPhotoNode(path, frame.Reference, frame.Mode))
            Placed(photo);
    }
}

bool TAddPathsJob::Step(std::chrono::nanoseconds budget)
{
    if (Done())
        return true;
    QElapsedTimer clock;
    clock.start();
    const TTreeUpdate update(m_project.Tree());
    // Making nodes takes most of a step; asking their sizes (a file-system query each) the rest.
    const qint64 making = budget.count() * 3 / 4;
    m_made.clear();
    do {
        TFrame& frame = m_frames.back();
        if (frame.Next >= frame.Entries.size()) {
            m_frames.pop_back();
            continue;
        }
        const QFileInfo entry = frame.Entries.at(frame.Next);
        const bool item = frame.Items[size_t(frame.Next++)];
        ++m_entries;
        AddEntry(entry, item);  // may push a frame: Frame is not used after this
    } while (!Done() && clock.nsecsElapsed() < making);
    m_project.MeasureNodes(std::exchange(m_made, {}));
    return Done();
}

void AddPaths(TProject& project, const QStringList& paths, TAttachMode mode, TPhotoNode* target)
{
    TAddPathsJob job(project, paths, target, mode);
    while (!job.Step(std::chrono::hours(1))) {
    }
}

void AddDirectoryTree(TProject& project, const QString& directory, TAttachMode mode, TPhotoNode* target)
{
    AddPaths(project, {directory}, mode, target);
}
