/*
 * Builds small rename projects as XML and runs, plans or undoes them inside a temporary folder.
 * Tests first fill the fixture's fields (masks, settings, callbacks); Job gathers them afresh for
 * each Plan or Run, so a change made afterwards counts only for the next one. Both go through
 * RunProject and report into the same output, which grows until a test clears it. Snapshot,
 * Listing and Files describe the disk, so that states before and after can be compared.
 */
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "plugins/rename/messages/RenameMessages.h"
#include "platform/files/Manifest.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>

TItem Photo(const QString& file, const QString& attrs) { return {file, false, attrs, {}}; }
TItem Folder(const QString& file, const QString& attrs, std::vector<TItem> children)
{
    return {file, true, attrs, std::move(children)};
}

namespace {

// Writes the item and, by recursion, everything below it. The path is escaped, but Attrs goes in
// as it stands and must already be valid XML attributes.
QString ItemXml(const TItem& item)
{
    // One arg call with three values fills all the places in one pass, so a "%2" inside a path is
    // not taken for a place marker.
    QString xml = QStringLiteral("<Values File=\"%1\" Menu=\"%2\" %3")
                      .arg(Xml::Escape(item.File), item.Folder ? QStringLiteral("-1") : QStringLiteral("0"), item.Attrs);
    if (!item.Folder)
        return xml + QStringLiteral("/>");
    xml += QStringLiteral("><Items>");
    for (const TItem& child : item.Children)
        xml += ItemXml(child);
    return xml + QStringLiteral("</Items></Values>");
}

// Walks the tree depth first, a parent before its children, so the photos come out in document
// order. Menu "0" marks a photo, as ItemXml writes it.
void CollectPhotos(const TXmlElement& element, QStringList& out)
{
    if (element.Name == QLatin1String("Values") && element.Attribute(QStringLiteral("Menu")) == QLatin1String("0"))
        out << element.Attribute(QStringLiteral("File"));
    for (int i = 0; i < element.ChildCount(); ++i)
        CollectPhotos(*element.Child(i), out);
}

} // namespace

// The root is itself a folder item with an empty path, which lets rootAttrs set formulas on it as
// on any folder.
QString ProjectXml(const QString& rootAttrs, std::vector<TItem> children)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Project FileType=\"MarrowbyTools-Rename\"><Items>") +
           ItemXml(Folder(QString(), rootAttrs, std::move(children))) + QStringLiteral("</Items></Project>");
}

// Maps relative paths to contents. Folders do not appear, so an empty one goes unnoticed here;
// Listing shows those.
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Every copy or move run lists what it wrote in a manifest: its own tests check it.
        if (Manifest::IsManifestName(it.fileName()))
            continue;
        files.insert(QDir(root).relativeFilePath(path), ReadTestFile(path));
    }
    return files;
}

QStringList Listing(const QString& root)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        lines << QStringLiteral("%1 %2 %3").arg(QDir(root).relativeFilePath(info.filePath())).arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order, and two listings are compared line by line.
    lines.sort();
    return lines;
}

TScratchMount::TScratchMount(const QString& dir, const QString& options) : m_dir(dir)
{
    // mount needs an existing folder to mount on.
    QDir().mkpath(dir);
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                          QStringLiteral("tmpfs"), dir});
    // A refused mount is only remembered, not reported: the test asks Mounted() and decides.
    m_mounted = mount.waitForFinished(60000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

// Unmounts only what was mounted here. As a local of the test body it goes before the fixture is
// torn down, since a folder still mounted cannot be removed.
TScratchMount::~TScratchMount()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_dir});
}

void RenameRunFixture::SetUp()
{
    Src = tempDir.filePath(QStringLiteral("src"));
    // Dst is only named, not created; a test that needs it there writes into it.
    Dst = tempDir.filePath(QStringLiteral("dst"));
    QDir().mkpath(Src);
    journalFolder = tempDir.filePath(QStringLiteral("data/journals"));
}

// Replaces all four settings at each call, so nothing of an earlier choice lingers in a loop.
void RenameRunFixture::Choose(const QString& action, const QString& policy, const QString& target,
                              const QString& conflictMask)
{
    settings.Action = ActionOfWord(action).value();
    settings.Policy = PolicyOfWord(policy).value();
    settings.TargetDir = target;
    settings.ConflictMask = conflictMask;
}

QString RenameRunFixture::MakePhoto(const QString& relative, const QByteArray& bytes)
{
    const QString path = Src + QLatin1Char('/') + relative;
    WriteTestFile(path, bytes);
    return path;
}

TRunJob RenameRunFixture::Job()
{
    TRunJob job;
    job.Settings = settings;
    // The lambda owns a copy of the masks and does not depend on the fixture's map. An unknown
    // name gives an empty formula.
    const QMap<QString, QString> known = masks;
    job.Environment.MaskFormula = [known](const QString& name) { return known.value(name); };
    job.Environment.Messages = RenameMessageTexts();
    job.Environment.Regional = RegionalSettings::French();
    job.Environment.CopyCallback = copyCallback;
    job.Environment.OperationBegun = operationBegun;
    job.Environment.BeforeReadBack = beforeReadBack;
    job.Environment.RemovableVolume = removableVolume;
    job.Environment.Output = &output;
    job.JournalFolder = journalFolder;
    return job;
}

// False with an empty runError means an abort, false with a text means an EMarrowbyError. Other
// exceptions reach the test.
bool RenameRunFixture::Run(const QString& xml)
{
    generatedItems.clear();
    runError.clear();
    try {
        RunProject(xml, Job(), control, nullptr, &generatedItems);
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EMarrowbyError& e) {
        runError = e.Message();
        return false;
    }
}

// Passing a plan to fill is what makes this a dry run; Run passes null there. Exceptions are not
// caught here.
TGenerationPlan RenameRunFixture::Plan(const QString& xml)
{
    TGenerationPlan plan;
    RunProject(xml, Job(), control, &plan, nullptr);
    return plan;
}

QStringList RenameRunFixture::GeneratedPhotos() const
{
    QStringList photos;
    if (!generatedItems.isEmpty())
        CollectPhotos(*Xml::ParseText(generatedItems), photos);
    return photos;
}

QStringList RenameRunFixture::Lines(TSeverity severity) const
{
    QStringList lines;
    for (const auto& [kind, text] : output.Reports)
        if (!text.isEmpty() && kind == severity)
            lines << text;
    return lines;
}

QMap<QString, QByteArray> RenameRunFixture::Files() const
{
    QMap<QString, QByteArray> files = Snapshot(tempDir.path());
    // Journals lie under data/ and change with each run, so they are dropped. erase returns the
    // next entry, which keeps the iterator valid.
    for (auto it = files.begin(); it != files.end();)
        it = it.key().startsWith(QLatin1String("data/")) ? files.erase(it) : std::next(it);
    return files;
}

TUndoReport RenameRunFixture::UndoLastRun()
{
    TJournal journal;
    const QString last = Journal::Last(journalFolder);
    EXPECT_TRUE(Journal::Read(last, journal, nullptr)) << "no journal";
    TUndoReport report = UndoJournal(journal, false);
    // Each refused line fails the test, but the report is still returned and the journal still
    // marked.
    for (const TJournalFault& fault : report.Refused)
        ADD_FAILURE() << "line " << fault.Line << " refused (" << int(fault.Fault) << ") " << fault.Path.toStdString();
    Journal::MarkUndone(last);
    return report;
}
