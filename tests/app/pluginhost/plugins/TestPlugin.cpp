// A plug-in library implementing the contract the way the plug-in base does, for the host's
// tests: the rename plug-in's names, two small forms, file sizes as node sizes (a throw for
// files named *.error), and the placeholder run that reports each line of the project text.
// Like a real walk it pumps events once per line, so the host's cancel button works during
// the run.
//
// Built with TEST_PLUGIN_CONTROL it is a small file tool with the run-control extension: each
// photo "x.jpg" becomes "x.new.jpg", copied or moved into the target folder or renamed in
// place; an existing target stops the run (or is skipped, or replaced, as the policy says),
// and the items it gives back follow the files, the copies only when the user says so. A photo
// whose name holds "slow" holds the run until it is cancelled.

#include "platform/dialogs/Dialogs.h"
#include "pluginapi/PlugInInterface.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#ifndef TEST_PLUGIN_NAME
// This name, the file type and the extension below are defaults. A build that defines its own gets
// a plug-in the host can tell apart, from the same source.
#define TEST_PLUGIN_NAME "Rename and Organize"
#endif
#ifndef TEST_FILE_TYPE
#define TEST_FILE_TYPE "MarrowbyTools-Rename"
#endif
#ifndef TEST_EXTENSION
#define TEST_EXTENSION "mrn"
#endif

namespace {

// A form with one edit; the values form tells the host about every edit.
class TEditForm : public QWidget {
public:
    // Edit gets the form as its parent, so it is deleted with the form and needs no cleanup of its
    // own.
    TEditForm(const char* name, const QString& text, QObject* host, bool reportChanges) : Edit(new QLineEdit(text, this))
    {
        setObjectName(QLatin1String(name));
        Edit->setObjectName(QStringLiteral("EdtValue"));
        (new QVBoxLayout(this))->addWidget(Edit);
        // textEdited fires for typing but not for setText, so only the user's edits are reported.
        // Using host as the context object drops the connection when the host is destroyed.
        if (reportChanges && host)
            QObject::connect(Edit, &QLineEdit::textEdited, host, [host] {
                TPluginEvent event(WM_PLUGINVALUECHANGED);
                QCoreApplication::sendEvent(host, &event);
            });
    }
    QLineEdit* Edit;
};

// The whole plug-in behind both builds. Initialize must come first, because Generate, Report and
// the forms use the host it stores; the project's value is kept in m_target and the text of the
// last run in m_lastRun for GetGeneratedItems.
class TTestPlugin : public ITesseraPlugIn, public IPlugInObject {
protected:
    // sendEvent returns only after the host has handled the event, so the record and the event can
    // both live on the stack. A receiver that needs the text later must copy it.
    void Report(const QString& text, quint8 kind)
    {
        TInformationGenerate info;
        info.Text = text;
        info.Kind = kind;
        TPluginEvent event(WM_PLUGININFORMATION, &info);
        QCoreApplication::sendEvent(m_host, &event);
    }

public:
    ~TTestPlugin() override
    {
        // If the host has already deleted a form with its window, the QPointer reads null and the
        // delete does nothing.
        delete m_valueForm;
        delete m_projectForm;
    }

    void Initialize(QObject*, QObject* host, const QString&) override { m_host = host; }
    ITesseraPlugIn* QueryTesseraPlugIn() override
    {
#ifdef TEST_PLUGIN_NO_INTERFACE
        // Lets a test load a library whose object exists but offers no plug-in interface.
        return nullptr;
#else
        return this;
#endif
    }

    QString GetFileType() override { return QStringLiteral(TEST_FILE_TYPE); }
    QString GetPluginName() override { return QStringLiteral(TEST_PLUGIN_NAME); }
    QString GetRootCaption() override { return GetPluginName(); }
    QImage GetBitmap() override
    {
        QImage image(65, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    QWidget* GetValueForm() override
    {
        // Made on first request and then reused until ReleaseValueForm. The one made after a
        // release starts with an empty edit.
        if (!m_valueForm)
            m_valueForm = new TEditForm("FrmPictureParameter", QString(), m_host, true);
        return m_valueForm;
    }
    void ReleaseValueForm() override
    {
        delete m_valueForm;
        m_valueForm = nullptr;
    }
    QWidget* GetProjectForm() override
    {
        if (!m_projectForm) {
            m_projectForm = new TEditForm("FrmNewProject", m_target, m_host, false);
            // textChanged fires for typing and for setText alike, so m_target follows the edit
            // whichever way it changes.
            QObject::connect(m_projectForm->Edit, &QLineEdit::textChanged, [this](const QString& text) { m_target = text; });
        }
        return m_projectForm;
    }
    QString GetFileExtension() override { return QStringLiteral(TEST_EXTENSION); }
    QString GetProjectTypeName() override { return QStringLiteral("Marrowby Renamer"); }
    void SetNodeValues(const QString&, bool, const QStringList&, const QString&, const QString&) override {}
    QStringList GetNodeValues(const QString&, bool) override { return {}; }
    QString GetDefaultNodeValues(bool isFolder, const QString&) override
    {
        return isFolder ? QStringLiteral("Mask=Dossier") : QStringLiteral("Mask=Photo");
    }
    // The project's value lives here; the project form, once made, shows and edits it.
    void SetProjectValues(const QString&, const QStringList& values) override
    {
        // The prefix is 7 characters long, so "Target=/tmp/x" gives "/tmp/x". Other lines are
        // ignored, and if several match, the last one wins.
        for (const QString& line : values)
            if (line.startsWith(QLatin1String("Target=")))
                SetTarget(line.mid(7));
    }
    QStringList GetProjectValues() override { return {QStringLiteral("Target=") + m_target}; }
    // Asking for the defaults also applies them: the target goes back to DefaultTarget, and so
    // does the form's edit if there is one.
    QString GetDefaultProjectValues() override
    {
        SetTarget(DefaultTarget);
        return QStringLiteral("Target=") + DefaultTarget;
    }
    bool GetPreview(QImage&, const QString&, bool, quint8, const TPhotoNode*) override { return false; }

    void Generate(const QString& projectXml) override
    {
        // Clears a cancel left from an earlier run, which would otherwise end this one at its
        // first line.
        m_cancelled = false;
        m_lastRun = projectXml;
        // A text ending in a line break splits into one empty part too many: "a\r\nb\r\n" gives
        // three, and the last is dropped. An empty text still gives one empty line, so the list is
        // never empty.
        QStringList lines = projectXml.split(QStringLiteral("\r\n"));
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        const int last = int(lines.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            // The host's cancel button can only be handled while events are pumped. It reaches
            // CancelGeneration, so the flag is tested right after, before the line is reported.
            QCoreApplication::processEvents();
            if (m_cancelled)
                throw EAbort();
            TInformationGenerate info;
            info.Text = QString::number(i) + QStringLiteral(" ** ") + lines.at(i);
            info.Step = 1;
            info.StepCount = 1;
            // Three lines report 0, 50 and 100. With nine lines the second is 12.5, which becomes
            // 12, and the fourth 37.5, which becomes 38. A single line reports 100 directly,
            // because the division would be 0 by 0.
            info.Percent = last == 0 ? 100 : int(std::nearbyint(i * 100.0 / last));  // halves to even
            TPluginEvent event(WM_PLUGININFORMATION, &info);
            QCoreApplication::sendEvent(m_host, &event);
        }
    }
    // The items of the last run, each photo pointing at a renamed copy.
    QString GetGeneratedItems() override
    {
#ifdef TEST_PLUGIN_BAD_ITEMS
        return QStringLiteral("<Items><Values File=\"a.jpg\">");  // cut short
#endif
        const qsizetype from = m_lastRun.indexOf(QLatin1String("<Items"));
        const qsizetype to = m_lastRun.lastIndexOf(QLatin1String("</Items>"));
        // Covers a text without items and one without the closing tag, where to is -1; both give
        // an empty result.
        if (from < 0 || to < from)
            return {};
        // The 8 is the length of "</Items>", so the closing tag is included. Matching the quote
        // after .jpg changes only values that end there: File="a.jpg" becomes File="a.new.jpg".
        return m_lastRun.mid(from, to + 8 - from).replace(QLatin1String(".jpg\""), QLatin1String(".new.jpg\""));
    }
    void GetSpaceLimits(qint64& fixed, qint64& warning, qint64& maximum) override { fixed = warning = maximum = 0; }
    // A file named *.error has no size: the plug-in throws.
    void GetNodeSize(const QString& path, const QString&, const QString&, bool isFolder, TNodeSize& size) override
    {
        if (path.endsWith(QLatin1String(".error")))
            throw EMarrowbyError(QStringLiteral("no size for ") + path);
        // A folder counts as 0 bytes and 0 files. A photo path that is not an existing file gives
        // -1 bytes but still counts as 1.
        size.Bytes = isFolder ? 0 : (QFileInfo(path).isFile() ? QFileInfo(path).size() : -1);
        size.Count = isFolder ? 0 : 1;
    }
    // Only sets the flag. The run ends when Generate next looks at it, so a cancel takes effect
    // between lines or photos, not in the middle of one.
    void CancelGeneration() override { m_cancelled = true; }
    QString GetPluginCode() override { return QStringLiteral("REN"); }
    QString GetNodeCaption(const QString&, const TPhotoNode*) override { return {}; }
    void LoadLanguage(const QString&, const QString&) override {}
    void FitProjectForm(int, int) override {}
    void FitValueForm(int, int) override {}
    bool CaptionsFollowValues() override { return true; }
    // Only folders can be edited, and the root is excluded although it is one.
    bool CanEditNode(const QString&, bool isFolder, const QString&, bool isRoot) override { return isFolder && !isRoot; }
    QString GetEditText(const QString& path, bool, const QString&) override { return QFileInfo(path).fileName(); }
    void SetEditText(QString& path, bool, QString&, const QString& text) override { path = text; }
    bool IsSupportedFile(const QString&) override { return true; }
    void SetCopyCallback(TCopyFileCallback callback) override { m_copy = std::move(callback); }
    void LoadAuxiliaryPlugins() override {}

protected:
    // Must stay declared before m_target, which is initialised from it; members are initialised in
    // declaration order.
    const QString DefaultTarget = QStringLiteral("/tmp/marrowby-out");
    // Works with or without the form. When the form exists, setText fires textChanged, which
    // writes the same value to m_target again.
    void SetTarget(const QString& target)
    {
        m_target = target;
        if (m_projectForm)
            m_projectForm->Edit->setText(target);
    }

    QObject* m_host = nullptr;
    QString m_target = DefaultTarget;
    QPointer<TEditForm> m_valueForm;  // the host may have deleted them with its windows
    QPointer<TEditForm> m_projectForm;
    TCopyFileCallback m_copy;
    QString m_lastRun;
    bool m_cancelled = false;
};

#ifdef TEST_PLUGIN_CONTROL
// Replaces the placeholder run with real file work. SetRunOverrides has to come before
// PlanGeneration and Generate, which both take the action, policy and target folder from
// m_overrides; Generate then fills m_done, from which GetGeneratedItems rewrites the items.
class TControlPlugin : public TTestPlugin, public IGenerationControl {
public:
    void Initialize(QObject* manager, QObject* host, const QString& name) override
    {
        TTestPlugin::Initialize(manager, host, name);
        AdoptDialogs(host);  // the host's seam answers the copy question
    }
    IGenerationControl* QueryGenerationControl() override { return this; }
    // Without a target of the run's own, the one the user chose last, as the rename plug-in does.
    void SetRunOverrides(const TRunOverrides& overrides) override
    {
        // If the setting is missing as well, the folder stays empty, and a copy or move is then
        // planned with the problem "no-target".
        m_overrides = overrides;
        if (m_overrides.TargetFolder.isEmpty())
            m_overrides.TargetFolder = QSettings().value(QStringLiteral("Ren/CopyDirectory")).toString();
    }
    void SetProjectName(const QString&) override {}
    void SetProjectText(const QString&) override {}
    QString LastJournal() override { return {}; }
    QString RunTargetFolder() override { return m_overrides.TargetFolder; }
    void SetClockCorrections(const QString&) override {}

    // Looks at the disk without changing it. It uses the same Photos and TargetOf as Generate, so
    // the planned targets are the ones the run would write.
    TGenerationPlan PlanGeneration(const QString& projectXml) override
    {
        TGenerationPlan plan;
        const QString action = Action();
        // A rename stays in the photo's own folder, so it needs no target folder.
        if (action != QLatin1String("rename") && m_overrides.TargetFolder.isEmpty())
            plan.Problems.push_back({QStringLiteral("no-target"), QStringLiteral("no target folder"), {}, true});
        for (const QString& source : Photos(projectXml)) {
            const QString target = TargetOf(source);
            plan.Entries.push_back({source, target, false, {}});
            // A missing photo is reported alone, without a look at its target. It blocks the run
            // unless the policy is "ignore", while an existing target blocks only under "stop":
            // with "replace", the first blocks and the second does not.
            if (!QFileInfo::exists(source))
                plan.Problems.push_back({QStringLiteral("missing-source"), QStringLiteral("missing"), {source}, Policy() != QLatin1String("ignore")});
            else if (QFileInfo::exists(target))
                plan.Problems.push_back({QStringLiteral("exists"), QStringLiteral("target exists"), {target}, Policy() == QLatin1String("stop")});
        }
        return plan;
    }

    void Generate(const QString& projectXml) override
    {
        m_cancelled = false;
        m_lastRun = projectXml;
        // Without this, a run that moves nothing would give back the files of the run before.
        m_done.clear();
        const QString action = Action();
        // mkpath creates missing parents too and also succeeds when the folder already exists.
        if (action != QLatin1String("rename") && !QDir().mkpath(m_overrides.TargetFolder))
            throw EMarrowbyError(QStringLiteral("no target folder"));
        const QStringList photos = Photos(projectXml);
        for (int i = 0; i < photos.size(); ++i) {
            QCoreApplication::processEvents();
            if (m_cancelled)
                throw EAbort();
            const QString& source = photos.at(i);
            const QString target = TargetOf(source);
            // The search covers the whole path, so a folder with "slow" in its name has the same
            // effect.
            if (source.contains(QLatin1String("slow"))) {  // waits to be cancelled, for a minute at most
                Report(QStringLiteral("waiting on ") + source, 0);
                QDeadlineTimer deadline(60000);
                // Pumping events is what lets the cancel arrive. A cancel and the time limit both
                // end in EAbort, so this photo is never copied and the later ones are not reached.
                while (!m_cancelled && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
                throw EAbort();
            }
            if (QFileInfo::exists(target)) {
                // The skipped photo is not added to m_done, so its item keeps the old path.
                if (Policy() == QLatin1String("ignore")) {
                    Report(QStringLiteral("kept ") + source, 1);
                    continue;
                }
                // A policy that is neither "ignore" nor "replace" counts as stop.
                if (Policy() != QLatin1String("replace")) {
                    Report(QStringLiteral("exists: ") + target, 2);
                    return;  // the stop policy: the run ends here
                }
                // QFile::copy and QFile::rename refuse to overwrite, so the old target has to go
                // first.
                QFile::remove(target);
            }
            // A move and a rename are the same call; they differ only in the folder TargetOf
            // chose.
            const bool done = action == QLatin1String("copy") ? QFile::copy(source, target) : QFile::rename(source, target);
            if (!done) {
                Report(QStringLiteral("failed: ") + source, 2);
                return;
            }
            // Added only after the file operation succeeded. Photos done before a stop or failure
            // stay listed, so their items still follow them.
            m_done.append({source, target});
            Report(source + QStringLiteral(" -> ") + target, 0);
        }
        // The closing record carries 100 percent and no text. The early returns above skip it.
        TInformationGenerate last;
        last.Step = last.StepCount = 1;
        last.Percent = 100;
        TPluginEvent event(WM_PLUGININFORMATION, &last);
        QCoreApplication::sendEvent(m_host, &event);
    }

    // The run's items with the files that moved; copies only when the user wants them followed.
    QString GetGeneratedItems() override
    {
        if (m_done.isEmpty())
            return {};
        // The question is asked only for copies, since after a move or rename the old path no
        // longer holds the file.
        if (Action() == QLatin1String("copy")
            && Dialogs().MessageDlg(QStringLiteral("follow the copies?"), TMsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
            return {};
        const qsizetype from = m_lastRun.indexOf(QLatin1String("<Items"));
        const qsizetype to = m_lastRun.lastIndexOf(QLatin1String("</Items>"));
        QString items = m_lastRun.mid(from, to + 8 - from);
        // Matching the attribute with both quotes replaces whole paths only: File="/t/a.jpg"
        // changes, File="/t/a.jpg.bak" does not.
        for (const auto& [source, target] : m_done)
            items.replace(QStringLiteral("File=\"%1\"").arg(source), QStringLiteral("File=\"%1\"").arg(target));
        return items;
    }

private:
    QString Action() const { return m_overrides.Action.isEmpty() ? QStringLiteral("rename") : m_overrides.Action; }
    QString Policy() const { return m_overrides.Policy.isEmpty() ? QStringLiteral("stop") : m_overrides.Policy; }
    QString TargetOf(const QString& source) const
    {
        // completeBaseName keeps inner dots: "/p/a.b.jpg" becomes "a.b.new.jpg", placed in "/p"
        // for a rename and in the target folder otherwise.
        const QFileInfo info(source);
        const QString name = info.completeBaseName() + QStringLiteral(".new.") + info.suffix();
        return (Action() == QLatin1String("rename") ? info.path() : m_overrides.TargetFolder) + QLatin1Char('/') + name;
    }
    static QStringList Photos(const QString& projectXml)
    {
        QStringList photos;
        QXmlStreamReader reader(projectXml);
        // Malformed XML ends the loop without an error, and the photos read up to that point are
        // returned in document order.
        while (!reader.atEnd() && !reader.hasError())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Values")
                && reader.attributes().value(QLatin1String("Menu")) == QLatin1String("0"))
                photos << reader.attributes().value(QLatin1String("File")).toString();
        return photos;
    }

    TRunOverrides m_overrides;
    QList<std::pair<QString, QString>> m_done;
};
using TExportedPlugin = TControlPlugin;
#else
using TExportedPlugin = TTestPlugin;
#endif

} // namespace

#ifndef TEST_PLUGIN_NO_VERSION
#ifndef TEST_PLUGIN_VERSION
#define TEST_PLUGIN_VERSION TesseraPlugInVersion
#endif
// C linkage keeps the exported name unmangled, so it can be looked up in the library by its plain
// name.
extern "C" Q_DECL_EXPORT int GetTesseraPlugInVersion()
{
    return TEST_PLUGIN_VERSION;
}
#endif

#ifndef TEST_PLUGIN_NO_EXPORT
extern "C" Q_DECL_EXPORT IPlugInObject* RegisterPlugin()
{
#ifdef TEST_PLUGIN_NULL_OBJECT
    return nullptr;
#else
    return new TExportedPlugin;
#endif
}
#else
// The library still loads and exports something, but RegisterPlugin is not there to be found.
extern "C" Q_DECL_EXPORT int NotAPlugin() { return 0; }
#endif
