/*
 * Answers the plug-in interface from public fields, so a test changes its behaviour by assigning
 * to them before the tested code calls in. What the host hands over is kept in the Received
 * fields, and the caption and size calls also leave an entry in Calls, which shows their order.
 * Two more fields name the item for which a call throws, to play a failing plug-in. The remaining
 * methods do nothing or return a fixed answer, and a test that needs more overrides them in a
 * subclass.
 */
#pragma once
// A small plug-in object implementing the contract, with answers a test can set and a log of
// the calls it received.

#include "pluginapi/PlugInInterface.h"

#include <QFileInfo>
#include <QHash>

class FakePlugin : public ITesseraPlugIn {
public:
    QString FileType = QStringLiteral("Fake-Type");
    QString RootCaption = QStringLiteral("Racine");
    // Values text is a list of name=value lines parted by CR LF; their order is the order of the
    // attributes in a saved file.
    QString DefaultFolderValues = QStringLiteral("Mask=Dossier\r\nCounter=1");
    QString DefaultPhotoValues = QStringLiteral("Mask=Photo\r\nCounter=1");
    QStringList ProjectValues{QStringLiteral("Target=/tmp/out"), QStringLiteral("Action=Copy")};
    // Holds the values of the latest SetProjectValues call, as each call replaces the list.
    QStringList ReceivedProjectValues;
    qint64 Fixed = 0, Warning = 0, Maximum = 0;
    qint64 BytesPerPhoto = 1000;
    QHash<QString, QString> Captions;  // by Values text; absent = empty caption
    QStringList Calls;
    // A second call for the same file name overwrites the first, even when the two lie in
    // different folders.
    QHash<QString, QString> ReceivedChildrenXml;  // by file name, from GetNodeSize
    QString FailingSize;                          // GetNodeSize of this file name throws
    QString RefusedDefaults;                      // GetDefaultNodeValues of this path throws
    QString GeneratedItems;                       // what GetGeneratedItems answers

    QString GetFileType() override { return FileType; }
    QString GetPluginName() override { return QStringLiteral("Fake"); }
    QString GetRootCaption() override { Calls << "GetRootCaption"; return RootCaption; }
    QImage GetBitmap() override { return {}; }
    QWidget* GetValueForm() override { return nullptr; }
    void ReleaseValueForm() override {}
    QWidget* GetProjectForm() override { return nullptr; }
    QString GetFileExtension() override { return QStringLiteral("fak"); }
    QString GetProjectTypeName() override { return QStringLiteral("Fake project"); }
    void SetNodeValues(const QString&, bool, const QStringList&, const QString&, const QString&) override {}
    QStringList ReportedValues;                   // what the values form reports (GetNodeValues)
    QStringList GetNodeValues(const QString&, bool) override { return ReportedValues; }
    QString GetDefaultNodeValues(bool isFolder, const QString& path) override
    {
        // The test for an empty setting comes first, or the default would refuse an item whose
        // path is empty.
        if (!RefusedDefaults.isEmpty() && path == RefusedDefaults)
            throw EMarrowbyError(QStringLiteral("valeurs refusées"));
        return isFolder ? DefaultFolderValues : DefaultPhotoValues;
    }
    void SetProjectValues(const QString&, const QStringList& values) override { ReceivedProjectValues = values; }
    QStringList GetProjectValues() override { return ProjectValues; }
    QString GetDefaultProjectValues() override { return {}; }
    bool GetPreview(QImage&, const QString&, bool, quint8, const TPhotoNode*) override { return false; }
    void Generate(const QString&) override {}
    QString GetGeneratedItems() override { return GeneratedItems; }
    void GetSpaceLimits(qint64& f, qint64& w, qint64& m) override { f = Fixed; w = Warning; m = Maximum; }
    void GetNodeSize(const QString& path, const QString&, const QString& childrenXml, bool isFolder,
                     TNodeSize& size) override
    {
        // The bare name is used for the log and the lookups, so tests need not spell out a
        // temporary folder.
        const QString name = QFileInfo(path).fileName();
        Calls << "GetNodeSize " + name;
        ReceivedChildrenXml.insert(name, childrenXml);
        // Throws after the call has been logged, so a failed call still appears in Calls.
        if (!FailingSize.isEmpty() && name == FailingSize)
            throw EMarrowbyError(QStringLiteral("no size"));
        // A folder adds nothing of its own: with the defaults a photo gives 1000 bytes and a count
        // of 1, a folder 0 and 0.
        size.Bytes = isFolder ? 0 : BytesPerPhoto;
        size.Count = isFolder ? 0 : 1;
    }
    void CancelGeneration() override {}
    QString GetPluginCode() override { return QStringLiteral("FAK"); }
    QString GetNodeCaption(const QString& values, const TPhotoNode*) override
    {
        Calls << "GetNodeCaption";
        // The whole values text is the key, so one changed value gives another caption or, when
        // absent, an empty one.
        return Captions.value(values);
    }
    void LoadLanguage(const QString&, const QString&) override {}
    void FitProjectForm(int, int) override {}
    void FitValueForm(int, int) override {}
    bool CaptionsFollowValues() override { return true; }
    bool CanEditNode(const QString&, bool, const QString&, bool) override { return false; }
    QString GetEditText(const QString&, bool, const QString&) override { return {}; }
    void SetEditText(QString&, bool, QString&, const QString&) override {}
    bool IsSupportedFile(const QString&) override { return true; }
    void SetCopyCallback(TCopyFileCallback) override {}
    void LoadAuxiliaryPlugins() override {}
};
