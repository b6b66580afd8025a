/*
 * Gives a plug-in its default behaviour: value operations go to the value form or the project
 * form, and runs, sizes, captions and translation get plain answers. Initialize must come first,
 * as it stores the host object to which progress is reported and sets up the dialogs. Walks and
 * jobs share the cancel flag m_cancel, and an EAbort leaving either goes through AbortRun before
 * the caller sees it. The forwarding methods accept a missing form and then answer empty or do
 * nothing.
 */
#include "pluginbase/PluginMarrowbyModele.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/install/InstallLayout.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/XmlElement.h"
#include "pluginbase/PluginUtils.h"
#include "ui/dialogs/QtDialogs.h"
#include "ui/translator/Translator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cmath>

TPluginMarrowbyModele::TPluginMarrowbyModele(const QString& componentName, QObject* parent)
    : QObject(parent), m_variables(new TMessageRegistry(this))
{
    setObjectName(componentName);
    m_variables->Register(TFormValue::ApplyToSelectionKey, TFormValue::ApplyToSelectionDefault);
}

TPluginMarrowbyModele::~TPluginMarrowbyModele()
{
    // The forms' code lives in this library: they must go before it is unloaded.
    delete m_valueForm;
    delete m_projectForm;
}

void TPluginMarrowbyModele::Initialize(QObject*, QObject* hostMainWindow, const QString&)
{
    m_hostMainWindow = hostMainWindow;
    UseQtDialogs();  // what answers where the host publishes no seam
    AdoptDialogs(hostMainWindow);
}

// Override cursors form a stack, so the loop pops until none is left. This version always ends by
// throwing EAbort, so nothing placed after a call to it runs.
void TPluginMarrowbyModele::AbortRun()
{
    // A run without a window has no cursor to put back.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    throw EAbort();
}

namespace {

// A walk on the host's own thread: the cancel flag as it stands, the progress straight to the host.
class TDirectWalk : public IWalkControl {
public:
    TDirectWalk(const std::atomic<bool>& cancel, QObject* host) : m_cancel(cancel), m_host(host) {}
    bool Cancelled() const override { return m_cancel; }
    void Progress(int step, int stepCount, int percent) override
    {
        // The empty text adds no log line; only the step numbers and the percentage move.
        ReportProgress(m_host, QString(), 0, step, stepCount, percent);
    }

private:
    // A reference, not a copy: a cancel set while the walk is under way is seen at the next
    // Cancelled call. The flag must outlive this object.
    const std::atomic<bool>& m_cancel;
    QObject* m_host;
};

} // namespace

bool TPluginMarrowbyModele::WalkItems(TXmlElement& element, TWalkProgress& progress, const TWalkHandlers& handlers,
                                      int index)
{
    TDirectWalk control(m_cancel, m_hostMainWindow);
    try {
        // The "::" picks the free function; without it the name would resolve to this method.
        return ::WalkItems(element, progress, handlers, control, index);
    } catch (const EAbort&) {
        AbortRun();
        throw;  // a descendant's AbortRun that returns still ends the walk
    }
}

void TPluginMarrowbyModele::RunAsJob(const std::function<void(TRunContext&)>& work)
{
    try {
        // Only EAbort takes the detour through AbortRun, which puts the cursors back; other
        // exceptions reach the caller unchanged.
        RunJob(m_hostMainWindow, m_cancel, work);
    } catch (const EAbort&) {
        AbortRun();
        throw;
    }
}

int TPluginMarrowbyModele::NumberItems(TXmlElement& element) { return ::NumberItems(element, m_itemCount); }

QImage TPluginMarrowbyModele::GetBitmap()
{
    // The resource folder must bear the plug-in's code: for a code "Abc" the picture is read from
    // ":/Abc/IMAGE.png". A missing or unreadable picture throws, so callers never get a null
    // image.
    const QImage image(QStringLiteral(":/%1/IMAGE.png").arg(GetPluginCode()));
    if (image.isNull())
        throw EMarrowbyError(QStringLiteral("Ressource IMAGE introuvable"));
    return image.convertToFormat(QImage::Format_RGB888);
}

void TPluginMarrowbyModele::ReleaseValueForm()
{
    delete m_valueForm;
    // With the pointer cleared, the destructor's own delete of this form does nothing.
    m_valueForm = nullptr;
}

void TPluginMarrowbyModele::SetNodeValues(const QString& filePath, bool isFolder, const QStringList& values,
                                          const QString& childrenXml, const QString& ancestorsXml)
{
    if (TFormValue* form = ValueForm()) {
        // The folder flag and both XML texts go in before SetValues, because SetValues calls the
        // virtual LoadValues, and an override may read them there.
        form->SetIsFolder(isFolder);
        form->SetChildrenXml(childrenXml.trimmed());
        form->SetAncestorsXml(ancestorsXml.trimmed());
        form->SetValues(filePath, values);
    }
}

QStringList TPluginMarrowbyModele::GetNodeValues(const QString&, bool)
{
    TFormValue* form = ValueForm();
    return form ? form->GetValues() : QStringList();
}

QString TPluginMarrowbyModele::GetDefaultNodeValues(bool isFolder, const QString& filePath)
{
    TFormValue* form = ValueForm();
    return form ? form->GetDefaultValues(isFolder, filePath) : QString();
}

void TPluginMarrowbyModele::SetProjectValues(const QString& filePath, const QStringList& values)
{
    if (TFormValue* form = ProjectForm())
        form->SetValues(filePath, values);
}

QStringList TPluginMarrowbyModele::GetProjectValues()
{
    TFormValue* form = ProjectForm();
    return form ? form->GetValues() : QStringList();
}

QString TPluginMarrowbyModele::GetDefaultProjectValues()
{
    TFormValue* form = ProjectForm();
    // A project is neither a folder nor a file of its own, hence false and an empty path.
    return form ? form->GetDefaultValues(false, QString()) : QString();
}

bool TPluginMarrowbyModele::GetPreview(QImage& bitmap, const QString& filePath, bool isFolder, quint8 rotation,
                                       const TPhotoNode* node)
{
    TFormValue* form = ValueForm();
    // The form draws into a local image, so the caller's bitmap keeps its content when there is no
    // form or RenderPreview answers false.
    QImage work;
    if (!form || !form->RenderPreview(work, filePath, isFolder, true, node, rotation))
        return false;
    bitmap = work;
    return true;
}

void TPluginMarrowbyModele::Generate(const QString& projectXml)
{
    // A placeholder run: every line of the project text as a log line.
    const QStringList lines = ValuesList::FromText(projectXml);
    for (int i = 0; i < lines.size(); ++i) {
        // Spreads 0 to 100 over the lines: with five lines, i = 1 gives 25 and i = 4 gives 100. A
        // single line is set to 100 directly, since the formula would divide zero by zero. An
        // empty list reports nothing.
        const int percent = lines.size() == 1 ? 100 : int(std::nearbyint(i * 100.0 / (lines.size() - 1)));
        ReportProgress(m_hostMainWindow, QString::number(i) + QStringLiteral(" ** ") + lines.at(i), 0, 1, 1, percent);
    }
}

void TPluginMarrowbyModele::GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize)
{
    fixedSize = warningSize = maximumSize = 0;
}

void TPluginMarrowbyModele::GetNodeSize(const QString& filePath, const QString&, const QString&, bool isFolder,
                                        TNodeSize& size)
{
    const TFileStatus file = m_sizeOnDisk.Status(filePath);
    // A missing file answers -1, which tells it from an empty file's 0; a caller adding up sizes
    // must test for it. Bytes goes by what is found on disk, Count by the isFolder argument, so a
    // missing photo gives -1 bytes and a count of 1.
    size.Bytes = !file.Found ? -1 : file.Folder ? 0 : file.Size;
    size.Count = isFolder ? 0 : 1;  // folders and the project root are no photos
}

void TPluginMarrowbyModele::LoadLanguage(const QString& folder, const QString& language)
{
    // The host names the folder in its own form ("Languages\"); any separator will do.
    QString relative = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "Languages\" and "Languages" both end up as "Languages/", while an empty folder stays empty
    // and so adds no second slash to the path.
    if (!relative.isEmpty() && !relative.endsWith(QLatin1Char('/')))
        relative += QLatin1Char('/');
    // For a code "Abc" and the language "French" this gives Languages/Abc/French.lng under the
    // data folder. The path is kept because TranslateForm applies the same file to forms.
    m_languageFile = DataFolder() + QLatin1Char('/') + relative + GetPluginCode() + QLatin1Char('/') + language +
                     QStringLiteral(".lng");
    Translator::ApplyFile(m_languageFile, this);
}

void TPluginMarrowbyModele::TranslateForm(QObject* form)
{
    // Until LoadLanguage has run there is no file to apply, and the form keeps its built-in texts.
    if (!m_languageFile.isEmpty())
        Translator::ApplyFile(m_languageFile, form);
}

void TPluginMarrowbyModele::FitProjectForm(int width, int height)
{
    if (TFormValue* form = ProjectForm())
        form->FitToPanel(width, height);
}

void TPluginMarrowbyModele::FitValueForm(int width, int height)
{
    if (TFormValue* form = ValueForm())
        form->FitToPanel(width, height);
}

bool TPluginMarrowbyModele::CanEditNode(const QString&, bool isFolder, const QString&, bool isProjectRoot)
{
    // The project root also counts as a folder, so it has to be excluded by its own flag.
    return isFolder && !isProjectRoot;
}

QString TPluginMarrowbyModele::GetEditText(const QString& filePath, bool, const QString&)
{
    // Without a slash lastIndexOf answers -1, so mid starts at 0 and the whole text is returned:
    // "/photos/Summer" and "Summer" both give "Summer".
    return filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
}

void TPluginMarrowbyModele::SetEditText(QString& filePath, bool, QString&, const QString& newText)
{
    filePath = newText;
}

QString TPluginMarrowbyModele::DataFolder() const
{
    return InstallLayout::DataFolder();
}
