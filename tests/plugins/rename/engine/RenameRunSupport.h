#pragma once
// What the rename run tests share: the plug-in with its data in the test's folder, scripted
// dialogs, a recording host, project XML built from a small item tree, and snapshots of real
// folder trees checked by content.

#include "plugins/rename/masks/MaskTemplate.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/plugins/rename/RenameTestPlugin.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QMap>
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

class RenameRunFixture : public TempDirTest {
protected:
    TRecordingHost host;
    TScriptedDialogs dialogs;
    std::unique_ptr<TTestRenamePlugin> plugin;
    QString Src, Dst;

    void SetUp() override;
    void TearDown() override { plugin.reset(); }
    QString TemplatesFolder() const { return tempDir.filePath(QStringLiteral("data/Plugins/REN/Templates")); }
    void AddMask(const QString& name, const QString& formula);
    // Overrides the project's choices; ConflictMask is chosen in the project form.
    void Choose(const QString& action, const QString& policy, const QString& target, const QString& conflictMask = {});
    // A photo under Src with these bytes; answers its path.
    QString MakePhoto(const QString& relative, const QByteArray& bytes);
    // False when the run ended early (the silent abort).
    bool Run(const QString& xml);
    // The File attributes of the photos in the items handed back (a copy's question answered yes).
    QStringList GeneratedPhotos();
    QStringList Lines(quint8 kind) const;
    // The tree of the test's folder without the plug-in's data.
    QMap<QString, QByteArray> Files() const;
};
