#pragma once
// A project whose folders are built from a short description: entries "a.jpg", "S/b.jpg" or
// "S/" (an empty folder) with the date taken written into each photo's EXIF block, and the
// tree read back as one line such as "S[b.jpg] 20040506[a.jpg c.jpg]".

#include "tests/app/project/ProjectTestSupport.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QDir>

struct TEntry {
    QString Path;  // inside the test folder; "S/" alone makes an empty folder S
    QString Date;  // EXIF "yyyy:MM:dd hh:mm:ss"; "" = no date tag; "missing" = no file at all
    QString SubSec = {};  // EXIF SubSecTimeOriginal; "" = none
    QString Model = {};  // the camera's EXIF Model, when given
};

class OrganiseTest : public ProjectTest {
protected:
    // A folder node "T" under the project root holding Entries.
    TPhotoNode* Build(const QList<TEntry>& entries)
    {
        static const QByteArray jpeg = MakeJpeg(QuadrantImage(8, 8));
        TPhotoNode* target = project.AddFolderNode(QStringLiteral("T"), project.ProjectRoot(), TAttachMode::AddChildLast);
        for (const TEntry& entry : entries) {
            TPhotoNode* parent = target;
            const QStringList parts = entry.Path.split(QLatin1Char('/'));
            for (qsizetype i = 0; i + 1 < parts.size(); ++i)
                parent = Folder(parent, parts[i]);
            if (parts.last().isEmpty())
                continue;
            const QString path = TempPath(entry.Path);
            if (entry.Date != QLatin1String("missing")) {
                QDir().mkpath(QFileInfo(path).absolutePath());
                PhotoMetadata metadata;
                metadata.exif = {{"Exif.Image.Make", "Test"}};
                if (!entry.Model.isEmpty())
                    metadata.exif.push_back({"Exif.Image.Model", entry.Model.toStdString()});
                if (!entry.Date.isEmpty())
                    metadata.exif.push_back({"Exif.Photo.DateTimeOriginal", entry.Date.toStdString()});
                if (!entry.SubSec.isEmpty())
                    metadata.exif.push_back({"Exif.Photo.SubSecTimeOriginal", entry.SubSec.toStdString()});
                WritePhoto(path, jpeg, metadata);
            }
            project.AddPhotoNode(path, parent, TAttachMode::AddChildLast);
        }
        return target;
    }

    // The children of Node: photos by file name, folders as Name[children].
    static QString Render(const TPhotoNode* node)
    {
        QStringList parts;
        for (int i = 0; i < node->ChildCount(); ++i) {
            const TPhotoNode* child = node->Child(i);
            const QString name = FileNamePart(child->Data.FileName);
            parts << (child->Data.IsFolder ? name + QLatin1Char('[') + Render(child) + QLatin1Char(']') : name);
        }
        return parts.join(QLatin1Char(' '));
    }

private:
    TPhotoNode* Folder(TPhotoNode* parent, const QString& name)
    {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->Child(i)->Data.IsFolder && parent->Child(i)->Data.FileName == name)
                return parent->Child(i);
        return project.AddFolderNode(name, parent, TAttachMode::AddChildLast);
    }
};
