// A plug-in library implementing the contract the way the plug-in base does, for the host's
// tests: the rename plug-in's names, two small forms, file sizes as node sizes (a throw for
// files named *.error), and the placeholder run that reports each line of the project text.
// Like a real walk it pumps events once per line, so the host's cancel button works during
// the run.

#include "pluginapi/PlugInInterface.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#ifndef TEST_PLUGIN_NAME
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
    TEditForm(const char* name, const QString& text, QWidget* host, bool reportChanges) : Edit(new QLineEdit(text, this))
    {
        setObjectName(QLatin1String(name));
        Edit->setObjectName(QStringLiteral("EdtValue"));
        (new QVBoxLayout(this))->addWidget(Edit);
        if (reportChanges && host)
            QObject::connect(Edit, &QLineEdit::textEdited, host, [host] {
                TPluginEvent event(WM_PLUGINVALUECHANGED);
                QCoreApplication::sendEvent(host, &event);
            });
    }
    QLineEdit* Edit;
};

class TTestPlugin : public ITesseraPlugIn, public IPlugInObject {
public:
    ~TTestPlugin() override
    {
        delete m_valueForm;
        delete m_projectForm;
    }

    void Initialize(QObject*, QWidget* host, const QString&) override { m_host = host; }
    ITesseraPlugIn* QueryTesseraPlugIn() override
    {
#ifdef TEST_PLUGIN_NO_INTERFACE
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
        if (!m_projectForm)
            m_projectForm = new TEditForm("FrmNewProject", DefaultTarget, m_host, false);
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
    void SetProjectValues(const QString&, const QStringList& values) override
    {
        for (const QString& line : values)
            if (line.startsWith(QLatin1String("Target=")))
                ProjectEdit()->setText(line.mid(7));
    }
    QStringList GetProjectValues() override { return {QStringLiteral("Target=") + ProjectEdit()->text()}; }
    QString GetDefaultProjectValues() override
    {
        ProjectEdit()->setText(DefaultTarget);
        return QStringLiteral("Target=") + DefaultTarget;
    }
    bool GetPreview(QImage&, const QString&, bool, quint8, const TPhotoNode*) override { return false; }

    void Generate(const QString& projectXml) override
    {
        m_cancelled = false;
        m_lastRun = projectXml;
        QStringList lines = projectXml.split(QStringLiteral("\r\n"));
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        const int last = int(lines.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            QCoreApplication::processEvents();
            if (m_cancelled)
                throw EAbort();
            TInformationGenerate info;
            info.Text = QString::number(i) + QStringLiteral(" ** ") + lines.at(i);
            info.Step = 1;
            info.StepCount = 1;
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
        if (from < 0 || to < from)
            return {};
        return m_lastRun.mid(from, to + 8 - from).replace(QLatin1String(".jpg\""), QLatin1String(".new.jpg\""));
    }
    void GetSpaceLimits(qint64& fixed, qint64& warning, qint64& maximum) override { fixed = warning = maximum = 0; }
    // A file named *.error has no size: the plug-in throws.
    void GetNodeSize(const QString& path, const QString&, const QString&, bool isFolder, TNodeSize& size) override
    {
        if (path.endsWith(QLatin1String(".error")))
            throw EMarrowbyError(QStringLiteral("no size for ") + path);
        size.Bytes = isFolder ? 0 : (QFileInfo(path).isFile() ? QFileInfo(path).size() : -1);
        size.Count = isFolder ? 0 : 1;
    }
    void CancelGeneration() override { m_cancelled = true; }
    QString GetPluginCode() override { return QStringLiteral("REN"); }
    QString GetNodeCaption(const QString&, const TPhotoNode*) override { return {}; }
    void LoadLanguage(const QString&, const QString&) override {}
    void FitProjectForm(int, int) override {}
    void FitValueForm(int, int) override {}
    bool CaptionsFollowValues() override { return true; }
    bool CanEditNode(const QString&, bool isFolder, const QString&, bool isRoot) override { return isFolder && !isRoot; }
    QString GetEditText(const QString& path, bool, const QString&) override { return QFileInfo(path).fileName(); }
    void SetEditText(QString& path, bool, QString&, const QString& text) override { path = text; }
    bool IsSupportedFile(const QString&) override { return true; }
    void SetCopyCallback(TCopyFileCallback callback) override { m_copy = std::move(callback); }
    void LoadAuxiliaryPlugins() override {}

private:
    const QString DefaultTarget = QStringLiteral("/tmp/marrowby-out");
    QLineEdit* ProjectEdit() { return static_cast<TEditForm*>(GetProjectForm())->Edit; }

    QWidget* m_host = nullptr;
    QPointer<TEditForm> m_valueForm;  // the host may have deleted them with its windows
    QPointer<TEditForm> m_projectForm;
    TCopyFileCallback m_copy;
    QString m_lastRun;
    bool m_cancelled = false;
};

} // namespace

#ifndef TEST_PLUGIN_NO_VERSION
#ifndef TEST_PLUGIN_VERSION
#define TEST_PLUGIN_VERSION TesseraPlugInVersion
#endif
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
    return new TTestPlugin;
#endif
}
#else
extern "C" Q_DECL_EXPORT int NotAPlugin() { return 0; }
#endif
