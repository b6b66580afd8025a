/*
 * Builds the projects, folders and plug-in that the rename tests run on, and reads back what a run
 * did. A test adds masks, makes photos, sets the run's choices and then passes project XML to the
 * plug-in, either to run it or to plan it. Results are read from the disk, from the reports the
 * host collected and from the project the plug-in gives back. SetUp must come first, since the
 * other fixture methods use its paths and its plug-in.
 */
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "platform/xml/Xml.h"
#include "pluginapi/PluginErrors.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>

TItem Photo(const QString& file, const QString& attrs) { return {file, false, attrs, {}}; }
TItem Folder(const QString& file, const QString& attrs, std::vector<TItem> children)
{
    return {file, true, attrs, std::move(children)};
}

namespace {

// The file name is escaped but the attributes go in as they are, so callers must pass well-formed
// XML. All three values are filled in by one arg call, so a percent sign in a name isn't taken for
// a placeholder.
QString ItemXml(const TItem& item)
{
    QString xml = QStringLiteral("<Values File=\"%1\" Menu=\"%2\" %3")
                      .arg(Xml::Escape(item.File), item.Folder ? QStringLiteral("-1") : QStringLiteral("0"), item.Attrs);
    if (!item.Folder)
        return xml + QStringLiteral("/>");
    xml += QStringLiteral("><Items>");
    for (const TItem& child : item.Children)
        xml += ItemXml(child);
    return xml + QStringLiteral("</Items></Values>");
}

// Parents are visited before their children and children in order, so the photos come out in
// document order and can be compared with a plan's entries.
void CollectPhotos(const TXmlElement& element, QStringList& out)
{
    if (element.Name == QLatin1String("Values") && element.Attribute(QStringLiteral("Menu")) == QLatin1String("0"))
        out << element.Attribute(QStringLiteral("File"));
    for (int i = 0; i < element.ChildCount(); ++i)
        CollectPhotos(*element.Child(i), out);
}

} // namespace

// The root is a folder without a file name; its attributes hold the choices the items below
// inherit.
QString ProjectXml(const QString& rootAttrs, std::vector<TItem> children)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Project FileType=\"MarrowbyTools-Rename\"><Items>") +
           ItemXml(Folder(QString(), rootAttrs, std::move(children))) + QStringLiteral("</Items></Project>");
}

// Keys are paths relative to the root, so expected values can be written without the temporary
// folder's name.
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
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
    // The iterator promises no order, so two listings are comparable only after sorting.
    lines.sort();
    return lines;
}

TScratchMount::TScratchMount(const QString& dir, const QString& options) : m_dir(dir)
{
    QDir().mkpath(dir);
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                          QStringLiteral("tmpfs"), dir});
    // A mount command that can't start, runs out of time or is refused leaves the flag false.
    // Tests must ask Mounted() before using the folder.
    m_mounted = mount.waitForFinished(60000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

TScratchMount::~TScratchMount()
{
    // Unmounting only what was mounted here keeps a failed attempt from touching anything else.
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_dir});
}

void RenameRunFixture::SetUp()
{
    // Stored settings outlive a test, so those of an earlier one are removed before the plug-in is
    // created.
    QSettings().remove(QStringLiteral("Ren"));
    Src = tempDir.filePath(QStringLiteral("src"));
    Dst = tempDir.filePath(QStringLiteral("dst"));
    QDir().mkpath(Src);
    QDir().mkpath(TemplatesFolder());
    plugin = std::make_unique<TTestRenamePlugin>(tempDir.filePath(QStringLiteral("data")));
    plugin->Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
    // Fixed regional settings keep the results independent of the machine's own.
    plugin->SetRegionalSettings(RegionalSettings::French());
}

// The mask goes to the disk first, and the refresh then makes the form read it. Writing a name
// again replaces its formula.
void RenameRunFixture::AddMask(const QString& name, const QString& formula)
{
    TMaskTemplate mask;
    mask.Name = name;
    mask.Formula = formula;
    mask.Vars = MaskTemplates::EmptyVars();
    MaskTemplates::WriteMask(TemplatesFolder(), mask);
    plugin->Form()->RefreshMaskList();
}

void RenameRunFixture::Choose(const QString& action, const QString& policy, const QString& target,
                              const QString& conflictMask)
{
    // The override takes the target first, unlike this method's own parameters.
    plugin->SetRunOverrides({target, action, policy});
    QComboBox* masks = plugin->Form()->CmbFormula;
    // Without a conflict mask the first entry is selected. An unknown name gives -1 and so selects
    // nothing.
    masks->setCurrentIndex(conflictMask.isEmpty() ? 0 : masks->findText(conflictMask));
}

QString RenameRunFixture::MakePhoto(const QString& relative, const QByteArray& bytes)
{
    const QString path = Src + QLatin1Char('/') + relative;
    WriteTestFile(path, bytes);
    return path;
}

bool RenameRunFixture::Run(const QString& xml)
{
    // Only an abort counts as a stopped run. Another exception passes through and fails the test.
    try {
        plugin->Generate(xml);
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

QStringList RenameRunFixture::GeneratedPhotos()
{
    // A yes is ready in case the plug-in asks before handing over its items. Clearing the answers
    // afterwards keeps an unused one from reaching a later dialog.
    dialogs.Answers << mrYes;
    const QString items = plugin->GetGeneratedItems();
    dialogs.Answers.clear();
    QStringList photos;
    // Empty text means there are no items and isn't parsed, since it is no XML document.
    if (!items.isEmpty())
        CollectPhotos(*Xml::ParseText(items), photos);
    return photos;
}

QStringList RenameRunFixture::Lines(quint8 kind) const
{
    QStringList lines;
    for (const TInformationGenerate& report : host.Reports)
        if (!report.Text.isEmpty() && report.Kind == kind)
            lines << report.Text;
    return lines;
}

QMap<QString, QByteArray> RenameRunFixture::Files() const
{
    QMap<QString, QByteArray> files = Snapshot(tempDir.path());
    // The plug-in's own data, such as masks and journals, is left out. erase returns the next
    // entry, so the loop steps forward by itself only when it keeps one.
    for (auto it = files.begin(); it != files.end();)
        it = it.key().startsWith(QLatin1String("data/")) ? files.erase(it) : std::next(it);
    return files;
}
