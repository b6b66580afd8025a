// Writes a rename project of many small photos for the dry-run benchmark: Folders folders of
// Photos / Folders JPEGs each, every photo with its own date taken (one every 37 seconds from
// 1 January 2005), the project root naming its photos by a mask (by default the shipped
// "Date de prise de vue": yyyymmdd_hhnnss of the date taken), action rename, policy stop.
//
//   rename_project_gen PROJECT.mrn PHOTO_FOLDER [photos=100000] [folders=1000] [mask]
//
// The photos (about 1 KB each, 4 KB on disk) are made once under PHOTO_FOLDER and kept while
// their count matches; the project file is written every time.

#include "platform/exif/Exiv2Compat.h"
#include "platform/xml/Xml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cstdio>

namespace {

// Turns two counts into a photo set on disk and a project text that names it. main passes the same
// root, photo count and folder count to MakePhotos and ProjectText, which never look at each
// other's output: they agree because both build paths with PhotoPath and walk the photos in the
// same order. TemplateDate links the template to its copies, being the text MakePhotos searches
// for; its 19 characters match the length of each date written over it.
const QString TemplateDate = QStringLiteral("2005:12:25 14:30:00");

// A small JPEG whose EXIF block holds TemplateDate as DateTimeOriginal and DateTimeDigitized:
// each photo is this file with the date text replaced in place.
QByteArray TemplatePhoto(const QString& folder)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 80);
    const QString path = folder + QStringLiteral("/template.jpg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closing flushes the buffered bytes, which Exiv2 needs because it opens the file by its path.
    file.close();

    exivcompat::ImagePtr exivImage = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    exivImage->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Marrowby";
    exif["Exif.Image.Model"] = "Bench dry run";
    exif["Exif.Photo.DateTimeOriginal"] = TemplateDate.toStdString();
    exif["Exif.Photo.DateTimeDigitized"] = TemplateDate.toStdString();
    exivImage->setExifData(exif);
    exivImage->writeMetadata();

    // Reads the file back from disk, since the EXIF block was added there and the jpeg array lacks
    // it.
    file.open(QIODevice::ReadOnly);
    const QByteArray photo = file.readAll();
    file.close();
    QFile::remove(path);
    return photo;
}

// Pads to four digits, so folder 7 is Folder_0007; a number above 9999 just grows longer.
QString FolderPath(const QString& root, int folder)
{
    return root + QStringLiteral("/Folder_%1").arg(folder, 4, 10, QLatin1Char('0'));
}

QString PhotoPath(const QString& root, int folder, int photo)
{
    return FolderPath(root, folder) + QStringLiteral("/IMG_%1.jpg").arg(photo, 6, 10, QLatin1Char('0'));
}

// Returns at once when the stamp for these two counts exists; the photos themselves are not
// checked. Otherwise it writes the whole set again.
void MakePhotos(const QString& root, int photos, int folders)
{
    const QString stamp = root + QStringLiteral("/complete-%1-%2").arg(photos).arg(folders);
    if (QFile::exists(stamp))
        return;
    QDir().mkpath(root);
    const QByteArray photo = TemplatePhoto(root);
    QList<qsizetype> dates;
    // Offsets are taken once from the untouched template, because the date text is gone from bytes
    // after the first photo.
    for (qsizetype at = photo.indexOf(TemplateDate.toLatin1()); at >= 0; at = photo.indexOf(TemplateDate.toLatin1(), at + 1))
        dates << at;
    // Checked before any photo is written: with another count, a date would stay unchanged or
    // unrelated bytes would be overwritten.
    if (dates.size() != 2)
        qFatal("the template holds %lld dates", qlonglong(dates.size()));
    const QDateTime first(QDate(2005, 1, 1), QTime(0, 0));
    QByteArray bytes = photo;
    for (int f = 0; f < folders; ++f) {
        QDir().mkpath(FolderPath(root, f));
        // Photo p goes to folder p % folders: with 10 photos in 4 folders, folder 1 gets 1, 5 and
        // 9. ProjectText must keep the same loop, or the project would name files that don't
        // exist.
        for (int p = f; p < photos; p += folders) {
            // Photo 100 is 3700 seconds in, so 2005:01:01 01:01:40. The 64-bit product avoids int
            // overflow, which would start past 58 million photos.
            const QByteArray date = first.addSecs(qint64(p) * 37).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
            // Old and new dates have equal length, so the offsets hold from photo to photo and
            // bytes can be reused.
            for (const qsizetype at : dates)
                bytes.replace(at, date.size(), date);
            QFile file(PhotoPath(root, f, p));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
    }
    // Created last, so an interrupted run leaves no stamp and the next one starts over.
    QFile(stamp).open(QIODevice::WriteOnly);
}

void Attributes(Xml::TXmlWriter& writer, std::initializer_list<std::pair<const char*, QString>> attributes)
{
    for (const auto& [name, value] : attributes)
        writer.Attribute(QString::fromLatin1(name), value);
}

// Nests Values elements three deep, root, folder and photo, each level inside the Items of the one
// above. Only the root carries the mask; folders and photos have an empty Formula and the type D.
QString ProjectText(const QString& root, int photos, int folders, const QString& mask)
{
    const QString d = QStringLiteral("D"), none;
    QString text;
    Xml::TXmlWriter writer(text);
    writer.StartDocument();
    writer.StartElement(QStringLiteral("MarrowbyTools"));
    Attributes(writer, {{"FileType", QStringLiteral("MarrowbyTools-Rename")}});
    writer.StartElement(QStringLiteral("Properties"));
    const QString yes = QStringLiteral("True"), no = QStringLiteral("False");
    Attributes(writer, {{"Copy", no}, {"Rename", yes}, {"Move", no}, {"Stop", yes}, {"ApplyNewFormula", no},
                        {"IgnoreAndContinue", no}, {"Replace", no}, {"CmbFormula", QStringLiteral("(Défaut)")}});
    writer.EndElement();
    writer.StartElement(QStringLiteral("Items"));
    writer.StartElement(QStringLiteral("Values"));
    Attributes(writer, {{"File", none}, {"Menu", QStringLiteral("-1")}, {"TypeFormula", QStringLiteral("F")},
                        {"TypeFormulaDir", d}, {"Formula", mask}, {"FormulaDir", none}});
    writer.StartElement(QStringLiteral("Items"));
    for (int f = 0; f < folders; ++f) {
        writer.StartElement(QStringLiteral("Values"));
        Attributes(writer, {{"File", FolderPath(root, f)}, {"Menu", QStringLiteral("-1")}, {"TypeFormula", d},
                            {"TypeFormulaDir", d}, {"Formula", none}, {"FormulaDir", none}});
        writer.StartElement(QStringLiteral("Items"));
        for (int p = f; p < photos; p += folders) {
            writer.StartElement(QStringLiteral("Values"));
            Attributes(writer, {{"File", PhotoPath(root, f, p)}, {"Menu", QStringLiteral("0")}, {"Rotate", QStringLiteral("0")},
                                {"TypeFormula", d}, {"TypeFormulaDir", d}, {"Formula", none}, {"FormulaDir", none}});
            writer.EndElement();
        }
        writer.EndElement();
        writer.EndElement();
    }
    // Closes the root's Items, the root's Values, the outer Items and the document element, in
    // that order.
    writer.EndElement();
    writer.EndElement();
    writer.EndElement();
    writer.EndElement();
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s PROJECT.mrn PHOTO_FOLDER [photos=100000] [folders=1000] [mask]\n", argv[0]);
        return 2;
    }
    // Absolute paths keep the photo names in the project independent of the working folder.
    const QString project = QDir(args[1]).absolutePath();
    const QString root = QDir(args[2]).absolutePath();
    const int photos = args.size() > 3 ? args[3].toInt() : 100000;
    // At least 1, because the photo loops step by this number and zero would never end; text that
    // isn't a number also gives 0 and so becomes 1.
    const int folders = qMax(1, args.size() > 4 ? args[4].toInt() : 1000);
    const QString mask = args.size() > 5 ? args[5] : QStringLiteral("Date de prise de vue");

    QElapsedTimer timer;
    timer.start();
    MakePhotos(root, photos, folders);
    // restart returns the photo time and begins the project's, so the second figure covers only
    // building and saving the text.
    const qint64 photosMs = timer.restart();
    Xml::SaveText(project, ProjectText(root, photos, folders, mask));
    std::printf("%d photos in %d folders under %s (%lld ms); project %s (%lld ms)\n", photos, folders,
                qPrintable(root), photosMs, qPrintable(project), timer.elapsed());
    return 0;
}
