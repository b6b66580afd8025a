// The demo's input: a few small JPEGs with EXIF dates (Exiv2 writes them) in FOLDER/photos and
// a rename project over them, FOLDER/demo.mrn, whose root folder names them by the mask
// "Date de prise de vue" (yyyymmdd_hhnnss of the shot). Copy is the project's action.
//   mbt_demo_photos FOLDER [COUNT]

#include "platform/exif/Exiv2Compat.h"
#include "platform/xml/Xml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QColor>
#include <cstdio>

namespace {

// A soft gradient of a colour of its own for each photo.
QImage Picture(int index)
{
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 stores each pixel in 32 bits, so a row can be written as an array of QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Each photo starts 47 degrees further round the colour circle and drifts by at most 39
        // across its width (319 / 8). The remainder keeps the hue below 360: index 8 starts at 376
        // % 360 = 16. Saturation grows from 120 at the top to 179 at the bottom.
        for (int x = 0; x < image.width(); ++x)
            line[x] = QColor::fromHsv((index * 47 + x / 8) % 360, 120 + y / 4, 200).rgb();
    }
    return image;
}

// The file must already hold an image, since Exiv2 opens it and picks the format from its content.
// The Exif data is built from nothing and replaces what the image had; nothing reaches the disk
// before writeMetadata.
void WriteDate(const QString& path, int index)
{
    exivcompat::ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    // Exif separates the parts of a date with colons, and each number is padded to two digits. The
    // index moves all three parts: 4 gives day 02 (1 + 4 / 3), hour 13 (9 + 4) and minute 28 (4 *
    // 7).
    const std::string date = QStringLiteral("2024:06:%1 %2:%3:00")
                                 .arg(1 + index / 3, 2, 10, QLatin1Char('0'))
                                 .arg(9 + index, 2, 10, QLatin1Char('0'))
                                 .arg(index * 7 % 60, 2, 10, QLatin1Char('0'))
                                 .toStdString();
    exif["Exif.Image.Make"] = "Marrowby";
    exif["Exif.Image.Model"] = "Demo";
    exif["Exif.Photo.DateTimeOriginal"] = date;
    exif["Exif.Photo.DateTimeDigitized"] = date;
    image->setExifData(exif);
    image->writeMetadata();
}

QString Project(const QStringList& photos)
{
    QString items;
    // The path is escaped because it stands in an attribute, where an ampersand or a quote in a
    // folder name would break the XML. The photos' own formulas stay empty; the mask is on the
    // root element that encloses them.
    for (const QString& photo : photos)
        items += QStringLiteral("        <Values File=\"%1\" Menu=\"0\" Rotate=\"0\" TypeFormula=\"D\" "
                                "TypeFormulaDir=\"D\" Formula=\"\" FormulaDir=\"\"/>\r\n")
                     .arg(Xml::Escape(photo));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                          "<MarrowbyTools FileType=\"MarrowbyTools-Rename\">\r\n"
                          "  <Properties Copy=\"True\" Rename=\"False\" Move=\"False\" Stop=\"True\" "
                          "ApplyNewFormula=\"False\" IgnoreAndContinue=\"False\" Replace=\"False\" CmbFormula=\"\"/>\r\n"
                          "  <Items>\r\n"
                          "    <Values File=\"\" Menu=\"-1\" TypeFormula=\"F\" TypeFormulaDir=\"N\" "
                          "Formula=\"Date de prise de vue\" FormulaDir=\"\">\r\n"
                          "      <Items>\r\n")
           + items + QStringLiteral("      </Items>\r\n    </Values>\r\n  </Items>\r\n</MarrowbyTools>\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // toInt gives 0 for a word that is not a number, so "abc" fails the range test below and
    // prints the usage.
    const int count = args.size() > 2 ? args.at(2).toInt() : 6;
    if (args.size() < 2 || count < 1 || count > 1000) {
        std::fprintf(stderr, "usage: mbt_demo_photos FOLDER [COUNT (1-1000)]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    // mkpath also succeeds when the folder exists, so the program can be run again over its
    // earlier output.
    if (!folder.mkpath(QStringLiteral("photos"))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.filePath(QStringLiteral("photos"))));
        return 1;
    }
    QStringList photos;
    try {
        for (int i = 0; i < count; ++i) {
            // Numbering starts at 1 and is padded to four digits: i = 0 gives IMG_0001.jpg, and
            // the largest count, 1000, still fits.
            const QString path = folder.absoluteFilePath(QStringLiteral("photos/IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')));
            // The JPEG has to be on the disk before WriteDate, which opens it again to add the
            // metadata.
            if (!Picture(i).save(path, "JPEG", 85)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            WriteDate(path, i);
            photos << path;
        }
    } catch (const std::exception& e) {
        // Exiv2 reports its failures by throwing, so an unwritable date ends here with code 1,
        // leaving the photos made so far and no new project file.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QFile project(folder.absoluteFilePath(QStringLiteral("demo.mrn")));
    // The bytes are Latin-1 because the XML declaration says iso-8859-1; the two must change
    // together.
    if (!project.open(QIODevice::WriteOnly) || project.write(Project(photos).toLatin1()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(project.fileName()));
        return 1;
    }
    return 0;
}
