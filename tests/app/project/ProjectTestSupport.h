/*
 * FakeHost answers what a project file asks of its host: it lists the plug-ins, attaches one to
 * the project, and returns a preset answer while recording the question. ProjectTest joins these
 * parts, so a test starts with a bound plug-in and a root node.
 */
#pragma once
// A project over the fake plug-in, with a host that binds it and scripts the missing-files
// window.

#include "app/project/ProjectFile.h"
#include "platform/dialogs/Dialogs.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/support/TestSupport.h"

class FakeHost : public IProjectHost {
public:
    explicit FakeHost(TProject& project) : project(project) {}
    TProject& project;
    QList<ITesseraPlugIn*> plugins;
    int missingAnswer = mrOk;
    QList<TMissingFilesMode> missingShown;
    QStringList missingLines;

    QList<ITesseraPlugIn*> LoadedPlugins() const override { return plugins; }
    void BindPlugin(ITesseraPlugIn* plugin) override
    {
        project.AttachPlugin(plugin);
        project.RefreshSpaceLimits();
    }
    int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) override
    {
        missingShown << mode;
        // Only the lines of the latest call stay, while the modes above pile up.
        missingLines = lines;
        return missingAnswer;
    }
};

class ProjectTest : public TempDirTest {
protected:
    // Order matters here: project, host and file are built from members declared above them, which
    // must be destroyed later.
    TMainMessages messages;
    TProject project{messages, RegionalSettings::French()};
    FakePlugin plugin;
    FakeHost host{project};
    TProjectFile file{project, &host};

    void SetUp() override
    {
        host.plugins << &plugin;
        host.BindPlugin(&plugin);
        project.AddRootPhotoNode();
    }
    // A photo file that exists on disk.
    QString Photo(const QString& name)
    {
        const QString path = TempPath(name);
        WriteTestFile(path, "jpeg");
        return path;
    }
};
