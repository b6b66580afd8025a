#pragma once
// The plug-in contract. Every project type is a plug-in library exporting RegisterPlugin;
// the host meets it only through ITesseraPlugIn, the node records and the plug-in events.
//
// Strings and lists cross the boundary as Qt value types (QString, QStringList, QImage), so
// nothing that one side allocates has to be freed by the other. File paths are the
// platform's own paths.

#include "pluginapi/GenerationControl.h"
#include "pluginapi/NodePlanControl.h"
#include "pluginapi/PhotoNode.h"
#include "pluginapi/PluginErrors.h"
#include "pluginapi/PluginEvents.h"
#include "pluginapi/RecountControl.h"

#include <QImage>
#include <QStringList>
#include <functional>

class QWidget;
class QObject;

// Identity of the interface; bump the version whenever an operation or a layout that crosses
// the boundary changes (2: the extension queries of IPlugInObject; 3: the plan's companions
// and the project name of a run; 4: the recount announces its files; 5: the host is any object,
// Generate runs its work as a job, the run overrides carry the copy question's answer and the
// run's target folder can be asked; 6: the run gets the project's text for its journal and
// names the journal it wrote; 7: the project's clock corrections are handed to the plug-in;
// 8: the run overrides carry a sub-folder mask or formula and the Windows names choice, the plan
// marks the folders it makes; 9: the run overrides and the plan carry verification, skipped
// duplicates and a second target;
// 10: the tree's plan of each node, and the plan's entries and problems name their item).
inline constexpr const char* TesseraPlugInIID = "{F91767FF-46FC-437E-B73F-1E72FE1B0D9B}";
inline constexpr int TesseraPlugInVersion = 10;

// Result of GetNodeSize.
struct TNodeSize {
    qint64 Bytes = 0;  // space that the node's file will take
    qint32 Count = 0;  // photos the node counts for
};

// The host's rotating copy: writes Dest from Source turned by Rotation and answers true, or
// answers false when it did nothing and the plug-in must copy, move or rename the file itself.
// An empty Dest only asks: the host reads and turns the picture, writes nothing, and answers
// or throws as the real call would (a plan learns so which photos cannot be turned).
// It may be called on a thread other than the UI thread, one call at a time.
using TCopyFileCallback = std::function<bool(const QString& Source, const QString& Dest, int Rotation)>;

// The 33 operations, in their fixed order. All are called on the UI thread; any may throw
// EMarrowbyError or EAbort. Value forms are widgets that the host embeds in its panels;
// they stay the plug-in's. Generate may do its work on another thread: it returns once the
// work is done, its reports having reached the host on the UI thread, in their order, during
// the call; the host's event loop runs meanwhile (CancelGeneration may come from it). The
// host's rotating copy may then be called on that other thread.
class ITesseraPlugIn {
public:
    virtual ~ITesseraPlugIn() = default;

    virtual QString GetFileType() = 0;                                          // 1
    virtual QString GetPluginName() = 0;                                        // 2
    virtual QString GetRootCaption() = 0;                                       // 3
    virtual QImage GetBitmap() = 0;                                             // 4
    virtual QWidget* GetValueForm() = 0;                                        // 5
    virtual void ReleaseValueForm() = 0;                                        // 6
    virtual QWidget* GetProjectForm() = 0;                                      // 7
    virtual QString GetFileExtension() = 0;                                     // 8
    virtual QString GetProjectTypeName() = 0;                                   // 9
    virtual void SetNodeValues(const QString& FilePath, bool IsFolder, const QStringList& Values,
                               const QString& ChildrenXml, const QString& AncestorsXml) = 0;  // 10
    virtual QStringList GetNodeValues(const QString& FilePath, bool IsFolder) = 0;          // 11
    virtual QString GetDefaultNodeValues(bool IsFolder, const QString& FilePath) = 0;        // 12
    virtual void SetProjectValues(const QString& FilePath, const QStringList& Values) = 0;   // 13
    virtual QStringList GetProjectValues() = 0;                                 // 14
    virtual QString GetDefaultProjectValues() = 0;                              // 15
    virtual bool GetPreview(QImage& Bitmap, const QString& FilePath, bool IsFolder, quint8 Rotation,
                            const TPhotoNode* Node) = 0;                        // 16
    virtual void Generate(const QString& ProjectXml) = 0;                       // 17
    virtual QString GetGeneratedItems() = 0;                                    // 18
    virtual void GetSpaceLimits(qint64& FixedSize, qint64& WarningSize, qint64& MaximumSize) = 0;  // 19
    virtual void GetNodeSize(const QString& FilePath, const QString& Values, const QString& ChildrenXml,
                             bool IsFolder, TNodeSize& Size) = 0;               // 20
    virtual void CancelGeneration() = 0;                                        // 21
    virtual QString GetPluginCode() = 0;                                        // 22
    virtual QString GetNodeCaption(const QString& Values, const TPhotoNode* Node) = 0;  // 23
    virtual void LoadLanguage(const QString& Folder, const QString& Language) = 0;      // 24
    virtual void FitProjectForm(int Width, int Height) = 0;                     // 25
    virtual void FitValueForm(int Width, int Height) = 0;                       // 26
    virtual bool CaptionsFollowValues() = 0;                                    // 27
    virtual bool CanEditNode(const QString& FilePath, bool IsFolder, const QString& Values,
                             bool IsProjectRoot) = 0;                           // 28
    virtual QString GetEditText(const QString& FilePath, bool IsFolder, const QString& Values) = 0;  // 29
    virtual void SetEditText(QString& FilePath, bool IsFolder, QString& Values, const QString& NewText) = 0;  // 30
    virtual bool IsSupportedFile(const QString& FilePath) = 0;                  // 31
    virtual void SetCopyCallback(TCopyFileCallback Callback) = 0;               // 32
    virtual void LoadAuxiliaryPlugins() = 0;                                    // 33
};

// The object a plug-in library hands to the host. The host's plug-in manager owns it from
// load to unload and deletes it before freeing the library.
class IPlugInObject {
public:
    virtual ~IPlugInObject() = default;
    // Called once after RegisterPlugin. HostMainWindow receives every plug-in event (a window,
    // or a plain object when the host runs without one); forms the plug-in creates belong to
    // the host's application. Name is "CustomPlugin".
    virtual void Initialize(QObject* Manager, QObject* HostMainWindow, const QString& Name) = 0;
    // The project-type interface, or nullptr when the object does not offer one.
    virtual ITesseraPlugIn* QueryTesseraPlugIn() = 0;
    // The run-control extension (overrides, dry-run plan), or nullptr when not offered.
    virtual IGenerationControl* QueryGenerationControl() { return nullptr; }
    // The recount extension (recount bracket, whether sizes need the children's XML), or
    // nullptr when not offered.
    virtual IRecountControl* QueryRecountControl() { return nullptr; }
    // The tree's plan extension (captions and marks from the run's plan), or nullptr when not
    // offered.
    virtual INodePlanControl* QueryNodePlanControl() { return nullptr; }
};

// The two exports of a plug-in library. RegisterPlugin makes a new plug-in object; the host
// calls it only when GetTesseraPlugInVersion answers the TesseraPlugInVersion the host was
// built with (a library without it is of version 1), since the slots of an older contract
// differ. A plug-in library defines both, e.g.
//   extern "C" Q_DECL_EXPORT int GetTesseraPlugInVersion() { return TesseraPlugInVersion; }
using TRegisterPluginFunc = IPlugInObject* (*)();
#define MBT_REGISTER_PLUGIN_SYMBOL "RegisterPlugin"
using TPlugInVersionFunc = int (*)();
#define MBT_PLUGIN_VERSION_SYMBOL "GetTesseraPlugInVersion"
