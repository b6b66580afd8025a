/*
 * Forwards the whole plug-in interface to another plug-in and logs three of its calls in public
 * lists that a test reads afterwards. Each logging method writes its entry before it forwards, so
 * a call is on record even when the real plug-in throws from it. The other methods pass straight
 * through and leave no trace. A test can also name one path whose values are refused, which drives
 * the caller's error handling without the real plug-in being asked.
 */
#pragma once
// A plug-in that hands every call to a real one and records the photo panel's calls: the
// values handed to the form, the nodes asked for their values, the previews asked for.

#include "platform/errors/Errors.h"
#include "pluginapi/PlugInInterface.h"

#include <QStringList>

// Keeps no plug-in state of its own: forms, project values and generation stay in the real
// plug-in, so a call made directly on that one differs only in leaving no record. Nothing here
// empties the lists; a test interested in one phase has to clear them or compare counts itself.
class TRecordingPlugin : public ITesseraPlugIn {
public:
    explicit TRecordingPlugin(ITesseraPlugIn& real) : m_real(real) {}

    // The arguments of one call. SetNodeValues fills this by position, so the member order must
    // match its braces; swapping the two XML strings would still compile.
    struct TSetNodeValuesCall {
        QString FilePath;
        bool IsFolder;
        QStringList Values;
        QString ChildrenXml, AncestorsXml;
    };
    QList<TSetNodeValuesCall> SetNodeValuesCalls;
    // One entry per request in call order, repeats included, so the list shows how often a path
    // was asked for as well as which.
    QStringList GetNodeValuesPaths;
    QStringList PreviewPaths;
    QString RefuseValuesOf;  // GetNodeValues for this path throws, as a failing plug-in would

    void SetNodeValues(const QString& FilePath, bool IsFolder, const QStringList& Values, const QString& ChildrenXml,
                       const QString& AncestorsXml) override
    {
        SetNodeValuesCalls.append({FilePath, IsFolder, Values, ChildrenXml, AncestorsXml});
        m_real.SetNodeValues(FilePath, IsFolder, Values, ChildrenXml, AncestorsXml);
    }
    QStringList GetNodeValues(const QString& FilePath, bool IsFolder) override
    {
        // Logged ahead of the refusal test, so a refused path still appears in the list.
        GetNodeValuesPaths << FilePath;
        // The match is on the exact text, case included: another spelling of the same file goes
        // through to the real plug-in.
        if (FilePath == RefuseValuesOf)
            throw EMarrowbyError(QStringLiteral("valeurs illisibles"));
        return m_real.GetNodeValues(FilePath, IsFolder);
    }
    bool GetPreview(QImage& Bitmap, const QString& FilePath, bool IsFolder, quint8 Rotation,
                    const TPhotoNode* Node) override
    {
        // Records the request, not its outcome: the path is listed even when the real plug-in
        // returns false.
        PreviewPaths << FilePath;
        return m_real.GetPreview(Bitmap, FilePath, IsFolder, Rotation, Node);
    }

    QString GetFileType() override { return m_real.GetFileType(); }
    QString GetPluginName() override { return m_real.GetPluginName(); }
    QString GetRootCaption() override { return m_real.GetRootCaption(); }
    QImage GetBitmap() override { return m_real.GetBitmap(); }
    QWidget* GetValueForm() override { return m_real.GetValueForm(); }
    void ReleaseValueForm() override { m_real.ReleaseValueForm(); }
    QWidget* GetProjectForm() override { return m_real.GetProjectForm(); }
    QString GetFileExtension() override { return m_real.GetFileExtension(); }
    QString GetProjectTypeName() override { return m_real.GetProjectTypeName(); }
    QString GetDefaultNodeValues(bool IsFolder, const QString& FilePath) override
    {
        return m_real.GetDefaultNodeValues(IsFolder, FilePath);
    }
    void SetProjectValues(const QString& FilePath, const QStringList& Values) override
    {
        m_real.SetProjectValues(FilePath, Values);
    }
    QStringList GetProjectValues() override { return m_real.GetProjectValues(); }
    QString GetDefaultProjectValues() override { return m_real.GetDefaultProjectValues(); }
    void Generate(const QString& ProjectXml) override { m_real.Generate(ProjectXml); }
    QString GetGeneratedItems() override { return m_real.GetGeneratedItems(); }
    void GetSpaceLimits(qint64& FixedSize, qint64& WarningSize, qint64& MaximumSize) override
    {
        m_real.GetSpaceLimits(FixedSize, WarningSize, MaximumSize);
    }
    void GetNodeSize(const QString& FilePath, const QString& Values, const QString& ChildrenXml, bool IsFolder,
                     TNodeSize& Size) override
    {
        m_real.GetNodeSize(FilePath, Values, ChildrenXml, IsFolder, Size);
    }
    void CancelGeneration() override { m_real.CancelGeneration(); }
    QString GetPluginCode() override { return m_real.GetPluginCode(); }
    QString GetNodeCaption(const QString& Values, const TPhotoNode* Node) override
    {
        return m_real.GetNodeCaption(Values, Node);
    }
    void LoadLanguage(const QString& Folder, const QString& Language) override { m_real.LoadLanguage(Folder, Language); }
    void FitProjectForm(int Width, int Height) override { m_real.FitProjectForm(Width, Height); }
    void FitValueForm(int Width, int Height) override { m_real.FitValueForm(Width, Height); }
    bool CaptionsFollowValues() override { return m_real.CaptionsFollowValues(); }
    bool CanEditNode(const QString& FilePath, bool IsFolder, const QString& Values, bool IsProjectRoot) override
    {
        return m_real.CanEditNode(FilePath, IsFolder, Values, IsProjectRoot);
    }
    QString GetEditText(const QString& FilePath, bool IsFolder, const QString& Values) override
    {
        return m_real.GetEditText(FilePath, IsFolder, Values);
    }
    // FilePath and Values are in-out: the caller's own strings go on by reference, so whatever the
    // real plug-in writes reaches the caller.
    void SetEditText(QString& FilePath, bool IsFolder, QString& Values, const QString& NewText) override
    {
        m_real.SetEditText(FilePath, IsFolder, Values, NewText);
    }
    bool IsSupportedFile(const QString& FilePath) override { return m_real.IsSupportedFile(FilePath); }
    void SetCopyCallback(TCopyFileCallback Callback) override { m_real.SetCopyCallback(std::move(Callback)); }
    void LoadAuxiliaryPlugins() override { m_real.LoadAuxiliaryPlugins(); }

private:
    // Borrowed, not owned: the real plug-in must outlive this wrapper.
    ITesseraPlugIn& m_real;
};
