#pragma once
// The open project: its tree, the bound plug-in, the plug-in's size limits and the list of
// missing files, with the node operations, the caches and the recount of the size gauge.
// No widget here: the main window shows what this computes.

#include "app/i18n/MainMessages.h"
#include "app/project/PhotoTree.h"
#include "platform/clock/ClockCorrections.h"
#include "pluginapi/PlugInInterface.h"
#include "platform/regional/RegionalSettings.h"

#include <QColor>
#include <QObject>
#include <QStringList>

// What the size gauge under the tree shows.
struct TGaugeState {
    QString Caption = QStringLiteral("0 Mo");
    qint64 Position = 0;  // the gauge's range is 0..GaugeMaximum; the view clamps
    QColor StartColor = QColor(255, 128, 0);
    QColor EndColor = QColor(255, 0, 0);
    qint64 Photos = 0;
    qint64 TotalBytes = 0;
};
inline constexpr int GaugeMaximum = 800;

// Announces what the window shows beside the tree (the tree itself has its observer).
class IGenerationControl;

class TProject : public QObject {
    Q_OBJECT
public:
    TProject(const TMainMessages& messages, RegionalSettings regional);

    TPhotoTree& Tree() { return m_tree; }
    const TPhotoTree& Tree() const { return m_tree; }
    const TMainMessages& Messages() const { return m_messages; }
    const RegionalSettings& Regional() const { return m_regional; }

    // The bound plug-in (nullptr when no project is open).
    ITesseraPlugIn* Plugin() const { return m_plugin; }
    // Binds a plug-in to the project: the tree is cleared first, so a project never mixes
    // nodes of two plug-ins, and the limits are asked again. Recount is the plug-in's recount
    // extension (nullptr when it offers none), Control its run-control extension.
    void AttachPlugin(ITesseraPlugIn* plugin, IRecountControl* recount = nullptr, IGenerationControl* control = nullptr);
    void RefreshSpaceLimits();
    qint64 FixedSize = 0, WarningSize = 0, MaximumSize = 0;

    // Lines "fichiers %s absents" gathered by the last build or load.
    QStringList MissingFiles;
    // The cameras' clock corrections the project's dates are read with (kept in its file).
    // Setting them hands them to the bound plug-in, whose live names follow them.
    const TClockCorrections& ClockCorrections() const { return m_clock; }
    void SetClockCorrections(TClockCorrections corrections);

    // The bound plug-in's default values for a new node. Names the project file cannot carry
    // are refused here, where they enter the project (EMarrowbyError).
    QString DefaultValues(bool isFolder, const QString& path) const;
    // Refuses (EMarrowbyError, the line named) a values line a project file would not give back
    // as it is: a line break in a value, no "=", or a name the file keeps for itself.
    void CheckValueLines(const QStringList& lines) const;

    // Node creation (no-ops without a bound plug-in).
    TPhotoNode* ProjectRoot() const { return m_tree.FirstTopLevel(); }
    TPhotoNode* AddRootPhotoNode();
    // Makes Node a project root: a folder with the plug-in's defaults and no size known yet.
    TPhotoNode* InitProjectRoot(TPhotoNode* node) const;
    TPhotoNode* AddFolderNode(const QString& name, TPhotoNode* reference, TAttachMode mode);
    // A folder node without the recount and expansion, for callers that create many and
    // recount once.
    TPhotoNode* CreateFolderNode(const QString& name, TPhotoNode* reference, TAttachMode mode);
    TPhotoNode* AddPhotoNode(const QString& path, TPhotoNode* reference, TAttachMode mode);

    // Caches.
    static void InvalidateNodeSize(TPhotoNode* node);
    void InvalidateAllSizes();
    static void ClearCaptions(TPhotoNode* node);
    QString NodeCaption(TPhotoNode* node);

    // Recounts photos and bytes (asking the plug-in for unknown sizes) into the gauge state.
    // Walks the tree in tree order, without recursion: the unknown sizes are asked first
    // (MeasureNodes), then all are summed.
    const TGaugeState& RecountProject();
    // Asks the plug-in now for the sizes of those of Nodes not measured yet, in their order,
    // inside the plug-in's recount bracket: the photos among them are announced first, and the
    // children's XML is built only when the plug-in reads it. Work adding many nodes in steps
    // calls it for each step, so the recount that ends it only sums.
    void MeasureNodes(const std::vector<TPhotoNode*>& nodes);
    const TGaugeState& Gauge() const { return m_gauge; }

signals:
    // A plug-in was bound or released (the tree was emptied with it).
    void PluginAttached();
    // RecountProject computed the gauge again.
    void GaugeChanged();

public:
    // The photo-count caption, e.g. "12 Photos - 3,50 Mo".
    QString GaugeCaption(qint64 photos, qint64 totalBytes) const;
    // Colours and position for a total; unchanged colours when MaximumSize <= 0.
    void ApplyLimits(TGaugeState& gauge, qint64 total) const;

private:
    void SumNodeSizes(qint64& bytes, qint64& photos);
    void MeasureNode(TPhotoNode* node, bool childrenXml);
    TPhotoNode* NewNode(const QString& path, bool isFolder, TPhotoNode* reference, TAttachMode mode);

    const TMainMessages& m_messages;
    RegionalSettings m_regional;
    TPhotoTree m_tree;
    ITesseraPlugIn* m_plugin = nullptr;
    IRecountControl* m_recount = nullptr;
    IGenerationControl* m_control = nullptr;
    TClockCorrections m_clock;
    TGaugeState m_gauge;
    // The last defaults found sound: a drop asks for the same text thousands of times.
    mutable QString m_checkedDefaults;
};

// The file-name part of a node's path (after the last separator).
QString FileNamePart(const QString& path);
