#pragma once
// What the rename run tests share: the run driven directly (settings, masks, the host's
// rotating copy and the journal given as they would be by the plug-in), a recording of its
// lines and error boxes, project XML built from a small item tree, and snapshots of real
// folder trees checked by content.

#include "platform/journal/Undo.h"
#include "plugins/rename/engine/RenameRun.h"
#include "pluginbase/run/ItemWalk.h"
#include "tests/support/TestSupport.h"

#include <QMap>
#include <atomic>
#include <memory>
#include <vector>

// One project item: a photo, or a folder with its children. Attrs are extra XML attributes.
struct TItem {
    QString File;
    bool Folder = false;
    QString Attrs;
    std::vector<TItem> Children;
};
TItem Photo(const QString& file, const QString& attrs = {});
TItem Folder(const QString& file, const QString& attrs, std::vector<TItem> children);
// A project document whose root item (File empty) holds Children.
QString ProjectXml(const QString& rootAttrs, std::vector<TItem> children);

// Every file under Root (hidden ones too) by its path relative to Root, with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& root);
// Sizes and modification times of everything under Root, one line each.
QStringList Listing(const QString& root);

// A small file system mounted on Dir for one test (root only); Mounted() is false when the
// system refused it.
class TScratchMount {
public:
    TScratchMount(const QString& dir, const QString& options);
    ~TScratchMount();
    bool Mounted() const { return m_mounted; }

private:
    QString m_dir;
    bool m_mounted = false;
};

// The run's lines and error boxes, as the plug-in would hand them to the host.
class TRecordingOutput : public IRunOutput {
public:
    QList<std::pair<TSeverity, QString>> Reports;
    QStringList Boxes;

    void Report(const QString& text, TSeverity severity) override { Reports.append({severity, text}); }
    void ErrorBox(const QString& text) override { Boxes << text; }
    void Clear()
    {
        Reports.clear();
        Boxes.clear();
    }
};

// The walk's control: a cancel flag, and the progress each element reports.
class TTestWalkControl : public IWalkControl {
public:
    std::atomic<bool> Cancel = false;
    QList<int> Percents;
    bool Cancelled() const override { return Cancel; }
    void Progress(int, int, int percent) override { Percents << percent; }
};

class RenameRunFixture : public TempDirTest {
protected:
    TRecordingOutput output;
    TTestWalkControl control;
    TRunSettings settings;
    QMap<QString, QString> masks;  // name -> formula
    TCopyFileCallback copyCallback;
    std::function<void(int begun)> operationBegun;  // told each file operation, just before it is done
    TBeforeReadBack beforeReadBack;      // told each copy before it is read back
    TRemovableVolumeOf removableVolume;  // none: no photo is on a card
    QString journalFolder;         // empty: no journal
    QString generatedItems;        // the items the last run handed back
    QString runError;              // the error the last run ended with, if any
    QString Src, Dst;

    void SetUp() override;
    void AddMask(const QString& name, const QString& formula) { masks.insert(name, formula); }
    // The run's choices, as command-line words; ConflictMask names the new-mask policy's mask.
    void Choose(const QString& action, const QString& policy, const QString& target, const QString& conflictMask = {});
    // A photo under Src with these bytes; answers its path.
    QString MakePhoto(const QString& relative, const QByteArray& bytes);
    TRunJob Job();
    // False when the run ended early (the silent abort) or on an error (then in RunError).
    bool Run(const QString& xml);
    TGenerationPlan Plan(const QString& xml);
    // The File attributes of the photos in the items the last run handed back.
    QStringList GeneratedPhotos() const;
    QStringList Lines(TSeverity severity) const;
    QStringList Lines(int kind) const { return Lines(TSeverity(kind)); }
    // The tree of the test's folder without the journals.
    QMap<QString, QByteArray> Files() const;
    // Takes the last run back from its journal in JournalFolder, trusted whole (a refused line
    // fails the test), and marks it undone.
    TUndoReport UndoLastRun();
};
