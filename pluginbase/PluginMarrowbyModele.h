#pragma once
// The base of every plug-in: answers all operations of ITesseraPlugIn, either doing the job
// for every plug-in (value forms, defaults, language files, progress reports, the walk over a
// project) or with a neutral answer, so a concrete plug-in overrides only what is its own.
//
// A concrete plug-in names the object (its component name, which its language file element
// carries), registers its messages in Variables() before calling the base LoadLanguage, and
// creates its two forms on first request into m_projectForm and m_valueForm. The forms have
// no parent (the host re-parents them into its panels); the base deletes what is left of them
// when the plug-in goes, before its library is unloaded.

#include "pluginapi/PlugInInterface.h"
#include "pluginbase/FormValue.h"
#include "pluginbase/SizeOnDisk.h"
#include "pluginbase/run/ItemWalk.h"
#include "pluginbase/run/RunJob.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

class TMessageRegistry;
class TXmlElement;

class TPluginMarrowbyModele : public QObject, public IPlugInObject, public ITesseraPlugIn, public IRecountControl {
    Q_OBJECT
public:
    explicit TPluginMarrowbyModele(const QString& componentName, QObject* parent = nullptr);
    ~TPluginMarrowbyModele() override;

    // IPlugInObject: keeps the host's main window (the target of every plug-in event) and
    // takes up the host's dialogs seam, so scripted answers reach the plug-in too.
    void Initialize(QObject* manager, QObject* hostMainWindow, const QString& name) override;
    ITesseraPlugIn* QueryTesseraPlugIn() override { return this; }
    IRecountControl* QueryRecountControl() override { return this; }

    // IRecountControl: no size reads the children's XML; a recount asks each volume for its
    // block size once and reads the announced files on a second thread too (SizeOnDisk).
    bool SizeNeedsChildrenXml() override { return false; }
    void BeginRecount() override { m_sizeOnDisk.BeginRecount(); }
    void AnnounceFiles(const QStringList& filePaths) override { m_sizeOnDisk.Announce(filePaths); }
    void EndRecount() override { m_sizeOnDisk.EndRecount(); }

    QObject* HostMainWindow() const { return m_hostMainWindow; }
    TMessageRegistry& Variables() const { return *m_variables; }

    // --- For descendants -------------------------------------------------------------------
    // Restores the default cursor and ends the run silently (EAbort).
    [[noreturn]] virtual void AbortRun();

    using TWalkCallback = ::TWalkCallback;
    using TWalkHandlers = ::TWalkHandlers;
    using TWalkProgress = ::TWalkProgress;
    // Walks Element on this thread (see ItemWalk.h), reporting the progress to the host: a set
    // cancel flag or a callback answering false aborts the run (AbortRun). A run that must
    // stay cancellable walks inside RunAsJob instead, with its context as the control.
    virtual bool WalkItems(TXmlElement& element, TWalkProgress& progress, const TWalkHandlers& handlers, int index = 0);
    // Runs Work as a job (RunJob.h): on a worker thread while this one waits in a local event
    // loop, the reports reaching the host in order, CancelGeneration setting the flag Work's
    // context reads. A silent abort ends through AbortRun; anything else Work throws passes.
    void RunAsJob(const std::function<void(TRunContext&)>& work);
    // Numbers every "Values" element of the subtree, parent before children, from the item
    // count on (an added "ID" attribute); answers how many there are.
    int NumberItems(TXmlElement& element);
    virtual QString GetLanguageFile() { return m_languageFile; }
    // Translates a form made on demand (a wizard) with the language file last loaded.
    void TranslateForm(QObject* form);

    // --- ITesseraPlugIn ----------------------------------------------------------------------
    QString GetFileType() override { return {}; }
    QString GetPluginName() override = 0;
    QString GetRootCaption() override { return GetPluginName(); }
    QImage GetBitmap() override;
    QWidget* GetValueForm() override { return nullptr; }
    void ReleaseValueForm() override;
    QWidget* GetProjectForm() override { return nullptr; }
    QString GetFileExtension() override = 0;
    QString GetProjectTypeName() override = 0;
    void SetNodeValues(const QString& filePath, bool isFolder, const QStringList& values, const QString& childrenXml,
                       const QString& ancestorsXml) override;
    QStringList GetNodeValues(const QString& filePath, bool isFolder) override;
    QString GetDefaultNodeValues(bool isFolder, const QString& filePath) override;
    void SetProjectValues(const QString& filePath, const QStringList& values) override;
    QStringList GetProjectValues() override;
    QString GetDefaultProjectValues() override;
    bool GetPreview(QImage& bitmap, const QString& filePath, bool isFolder, quint8 rotation,
                    const TPhotoNode* node) override;
    void Generate(const QString& projectXml) override;
    QString GetGeneratedItems() override { return {}; }
    void GetSpaceLimits(qint64& fixedSize, qint64& warningSize, qint64& maximumSize) override;
    void GetNodeSize(const QString& filePath, const QString& values, const QString& childrenXml, bool isFolder,
                     TNodeSize& size) override;
    void CancelGeneration() override { m_cancel = true; }
    QString GetPluginCode() override { return objectName(); }
    QString GetNodeCaption(const QString&, const TPhotoNode*) override { return {}; }
    void LoadLanguage(const QString& folder, const QString& language) override;
    void FitProjectForm(int width, int height) override;
    void FitValueForm(int width, int height) override;
    bool CaptionsFollowValues() final { return true; }
    bool CanEditNode(const QString& filePath, bool isFolder, const QString& values, bool isProjectRoot) override;
    QString GetEditText(const QString& filePath, bool isFolder, const QString& values) override;
    void SetEditText(QString& filePath, bool isFolder, QString& values, const QString& newText) override;
    bool IsSupportedFile(const QString&) override { return true; }
    void SetCopyCallback(TCopyFileCallback callback) final { m_copyCallback = std::move(callback); }
    // Auxiliary modules serve no plug-in of this program: nothing is loaded.
    void LoadAuxiliaryPlugins() override {}

protected:
    // The host program's data tree (InstallLayout::DataFolder): the language folders and the
    // plug-in's own data folder Plugins/<code> lie under it.
    virtual QString DataFolder() const;
    TFormValue* ValueForm() { return qobject_cast<TFormValue*>(GetValueForm()); }
    TFormValue* ProjectForm() { return qobject_cast<TFormValue*>(GetProjectForm()); }
    // The space a file takes on its volume (whole blocks; 0 when there is no such file).
    qint64 SizeOnDisk(const QString& filePath) { return m_sizeOnDisk.Of(filePath); }

    QPointer<TFormValue> m_projectForm;
    QPointer<TFormValue> m_valueForm;
    int m_itemCount = 0;
    std::atomic<bool> m_cancel = false;
    TCopyFileCallback m_copyCallback;

private:
    QPointer<QObject> m_hostMainWindow;
    TMessageRegistry* m_variables;
    QString m_languageFile;
    TSizeOnDisk m_sizeOnDisk;
};
