/*
 * Gives each test a project with a plug-in attached and a root node in place, ready to be filled.
 * Folder and Photo add nodes through the project, while File and Dir work on the disk under the
 * test's folder. A test that needs a node with a real file passes the path from File on to Photo.
 */
#pragma once
// A project bound to the fake plug-in, with helpers to build small trees and real folders.

#include "app/project/Project.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

class TreeTest : public TempDirTest {
protected:
    TMainMessages messages;
    FakePlugin plugin;
    // Takes messages in its constructor, so it is declared after it.
    TProject project{messages, RegionalSettings::French()};

    void SetUp() override
    {
        project.AttachPlugin(&plugin);
        project.AddRootPhotoNode();
    }
    TPhotoNode* Root() const { return project.ProjectRoot(); }
    TPhotoNode* Folder(const QString& name, TPhotoNode* parent)
    {
        return project.CreateFolderNode(name, parent, TAttachMode::AddChildLast);
    }
    TPhotoNode* Photo(const QString& path, TPhotoNode* parent)
    {
        return project.AddPhotoNode(path, parent, TAttachMode::AddChildLast);
    }
    // A file on disk under the test's folder; answers its path.
    QString File(const QString& name, const QByteArray& bytes = "jpeg")
    {
        const QString path = TempPath(name);
        WriteTestFile(path, bytes);
        return path;
    }
    QString Dir(const QString& name)
    {
        const QString path = TempPath(name);
        // Missing parent folders are made too, and an existing folder is no error.
        QDir().mkpath(path);
        return path;
    }
    int PhotoNodes() const
    {
        int photos = 0;
        project.Tree().ForEach([&](TPhotoNode* n) {
            // Photos at any depth count; folders add nothing.
            photos += n->Data.IsFolder ? 0 : 1;
            return true;
        });
        return photos;
    }
    static TPhotoNode* ChildNamed(const TPhotoNode* folder, const QString& name)
    {
        // Looks at direct children only and gives the first match.
        for (int i = 0; i < folder->ChildCount(); ++i)
            if (FileNamePart(folder->Child(i)->Data.FileName) == name)
                return folder->Child(i);
        return nullptr;
    }
    static QStringList ChildNames(const TPhotoNode* folder)
    {
        QStringList names;
        for (int i = 0; i < folder->ChildCount(); ++i)
            names << FileNamePart(folder->Child(i)->Data.FileName);
        // Sorted, so a comparison does not depend on the order in the tree.
        names.sort();
        return names;
    }
};
