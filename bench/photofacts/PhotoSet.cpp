/*
 * Draws one synthetic picture, encodes it once and writes the same JPEG bytes to every file of the
 * set; the files then differ in EXIF date and orientation, which follow from the file's index. The
 * costly drawing and encoding are thus paid once per set. A marker file, created last, tells later
 * runs that the folder can be reused as it stands.
 */
#include "bench/photofacts/PhotoSet.h"

#include "platform/exif/Exiv2Compat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

using exivcompat::ImagePtr;

// Gradients, shapes and grain: compresses like a photo rather than a flat test card.
QImage PhotoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(0.6, QColor(200, 210, 230));
    sky.setColorAt(1, QColor(60, 90, 40));
    painter.fillRect(image.rect(), sky);
    // The fixed seed gives the same shapes and grain on each run of a build, so the coded size
    // stays comparable.
    QRandomGenerator random(2004);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(100), 80 + random.bounded(150)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(width), random.bounded(height)), 20 + random.bounded(200),
                            20 + random.bounded(150));
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Runs from -8 to 8 and goes to all three channels alike, so it changes brightness
            // rather than hue; a channel at 250 with grain 8 is held at 255.
            const int grain = int(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + grain, 255), qBound(0, qGreen(c) + grain, 255),
                           qBound(0, qBlue(c) + grain, 255));
        }
    }
    return image;
}

QByteArray Encode(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return data;
}

// The file must already hold a JPEG. Index 75 gives day 1 + 75 % 28 = 20, hour 75 / 60 = 1 and
// minute 15, so 2005:12:20 01:15:00; dates repeat only after 10080 files.
void AddExif(const QString& path, int index, const QByteArray& thumbnail)
{
    ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    const QString date = QStringLiteral("2005:12:%1 %2:%3:00")
                             .arg(1 + index % 28, 2, 10, QLatin1Char('0'))
                             .arg(index / 60 % 24, 2, 10, QLatin1Char('0'))
                             .arg(index % 60, 2, 10, QLatin1Char('0'));
    exif["Exif.Image.Make"] = "Marrowby";
    exif["Exif.Image.Model"] = "Bench 1600";
    // Odd files ask for a quarter turn clockwise on display, even ones are upright. The cast makes
    // Exiv2 store a 16-bit value, the type EXIF gives this tag.
    exif["Exif.Image.Orientation"] = uint16_t(index % 2 ? 6 : 1);
    exif["Exif.Image.XResolution"] = Exiv2::Rational(72, 1);
    exif["Exif.Image.YResolution"] = Exiv2::Rational(72, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Image.Software"] = "MarrowbyTools bench";
    exif["Exif.Image.DateTime"] = "2006:01:02 03:04:05";
    exif["Exif.Photo.DateTimeOriginal"] = date.toStdString();
    exif["Exif.Photo.DateTimeDigitized"] = date.toStdString();
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 125);
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(56, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.FocalLength"] = Exiv2::Rational(35, 1);
    exif["Exif.Photo.Flash"] = uint16_t(16);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(1600);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(1200);
    exif["Exif.Photo.UserComment"] = "charset=Ascii Bench photo";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 24/1";
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbnail.constData()),
                                            thumbnail.size());
    image->setExifData(exif);
    image->writeMetadata();
}

}  // namespace

QStringList EnsurePhotoSet(const QString& folder, int count)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
    // The count is part of the name, so a folder completed for 500 photos is not taken as complete
    // for 2000.
    const QString stamp = dir.filePath(QStringLiteral("complete-%1").arg(count));
    if (QFile::exists(stamp))
        return paths;

    const QImage picture = PhotoLikeImage(1600, 1200);
    const QByteArray jpeg = Encode(picture, 90);
    const QByteArray thumbnail = Encode(picture.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 80);
    for (int i = 0; i < count; ++i) {
        QFile file(paths[i]);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            qFatal("cannot write %s", qPrintable(paths[i]));
        file.close();
        AddExif(paths[i], i, thumbnail);
    }
    // Opening creates the empty marker. It comes after the loop, so a run stopped halfway leaves
    // none and the next one writes every file again.
    QFile(stamp).open(QIODevice::WriteOnly);
    return paths;
}

const QStringList& BenchPhotos()
{
    // Runs on the first call; later calls return the same list without looking at the folder or
    // the variable again.
    static const QStringList photos = EnsurePhotoSet(
        qEnvironmentVariable("MBT_BENCH_PHOTOS", QStringLiteral("/tmp/mbt-photofacts-bench")), BenchPhotoCount);
    return photos;
}
