#pragma once
// A project bound to the fake plug-in, with helpers to build small trees and real folders.

#include "app/project/Project.h"
#include "tests/app/project/FakePlugin.h"
#include "tests/platform/exif/DeviceFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

// A memory card as a camera shooting RAW+JPEG and a phone leave it, in Dcim/100CANON: a pair
// (IMG_0001.JPG + IMG_0001.CR2), a raw file alone (IMG_0002.CR2, with its sidecar
// IMG_0002.xmp), a phone's HEIC with its motion clip (IMG_0003.HEIC + IMG_0003.MOV) and a clip
// alone (MVI_0004.MP4). Answers the card's folder.
inline QString WriteCard(const QString& dcim)
{
    const QString card = dcim + QStringLiteral("/100CANON");
    QDir().mkpath(card);
    PhotoMetadata shot;
    shot.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS 5D Mark III"},
                 {"Exif.Photo.DateTimeOriginal", "2024:06:01 09:00:00"}};
    WritePhoto(card + QStringLiteral("/IMG_0001.JPG"), MakeJpeg(QuadrantImage(64, 48)), shot);
    WriteCr2(card + QStringLiteral("/IMG_0001.CR2"), shot);
    shot.exif.back().second = "2024:06:01 09:05:00";
    WriteCr2(card + QStringLiteral("/IMG_0002.CR2"), shot);
    WriteTestFile(card + QStringLiteral("/IMG_0002.xmp"),
                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"
                  "</x:xmpmeta>");
    PhotoMetadata phone;
    phone.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Image.Model", "iPhone 12"},
                  {"Exif.Photo.DateTimeOriginal", "2024:06:01 10:00:00"}};
    WriteHeif(card + QStringLiteral("/IMG_0003.HEIC"), phone);
    WriteVideo(card + QStringLiteral("/IMG_0003.MOV"), QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC));
    WriteVideo(card + QStringLiteral("/MVI_0004.MP4"), QDateTime(QDate(2024, 6, 1), QTime(9, 30), Qt::UTC));
    return card;
}

class TreeTest : public TempDirTest {
protected:
    TMainMessages messages;
    FakePlugin plugin;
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
        QDir().mkpath(path);
        return path;
    }
    int PhotoNodes() const
    {
        int photos = 0;
        project.Tree().ForEach([&](TPhotoNode* n) {
            photos += n->Data.IsFolder ? 0 : 1;
            return true;
        });
        return photos;
    }
    static TPhotoNode* ChildNamed(const TPhotoNode* folder, const QString& name)
    {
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
        names.sort();
        return names;
    }
};
