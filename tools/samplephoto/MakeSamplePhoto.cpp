// Writes the rename plug-in's sample photo: a small landscape drawn here (sky, sun, hills,
// lake), coded by TurboJPEG, with a full EXIF block written by Exiv2 so that every EXIF
// variable of a mask has a value to preview.
//
// Usage: mbt_make_sample_photo <output.jpg>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The EXIF table repeats this size as PixelXDimension and PixelYDimension, so change them
// together.
constexpr int Width = 320, Height = 240;

// Paints from back to front, each shape covering part of the one before: sky, sun, far hill, near
// hill, lake.
QImage Landscape()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at y = 144, and its last colour continues below. The fill covers the whole
    // image, so no pixel is left uninitialised.
    QLinearGradient sky(0, 0, 0, Height * 0.6);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 190, 120));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 140));
    p.drawEllipse(QPointF(230, 95), 26, 26);
    // Builds a closed shape: from the bottom left corner up along a sine curve, then down to the
    // bottom right. Steps of 8 divide 320 evenly, so the curve ends exactly at the right edge.
    // Subtracting the sine raises the hill, as y grows downwards: the first hill starts at 150 -
    // 22 * sin(0.5), about 139.
    const auto hill = [&p](QColor colour, double base, double amplitude, double phase) {
        QPainterPath path(QPointF(0, Height));
        for (int x = 0; x <= Width; x += 8)
            path.lineTo(x, base - amplitude * std::sin(x / 60.0 + phase));
        path.lineTo(Width, Height);
        p.setBrush(colour);
        p.drawPath(path);
    };
    hill(QColor(70, 110, 90), 150, 22, 0.5);
    hill(QColor(45, 90, 55), 170, 14, 2.0);
    QLinearGradient lake(0, 185, 0, Height);
    lake.setColorAt(0, QColor(60, 110, 160));
    lake.setColorAt(1, QColor(20, 50, 90));
    p.setBrush(lake);
    // Covers the bottom 55 rows, and with them the lower part of both hills.
    p.drawRect(0, 185, Width, Height - 185);
    return image;
}

// Returns an empty array when coding fails, which main takes as the error signal.
QByteArray Jpeg(const QImage& image)
{
    tjhandle handle = tjInitCompress();
    unsigned char* output = nullptr;
    unsigned long size = 0;
    // With a null output pointer TurboJPEG allocates the buffer itself, hence tjFree below. BGRX
    // is how Format_RGB32 lies in memory on a little-endian machine, and bytesPerLine passes the
    // real row length, including any padding.
    const int status = tjCompress2(handle, image.constBits(), image.width(), int(image.bytesPerLine()),
                                   image.height(), TJPF_BGRX, &output, &size, TJSAMP_420, 85, 0);
    QByteArray jpeg;
    // Copies the bytes, so the result stays valid once TurboJPEG's buffer is freed.
    if (status == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(output), qsizetype(size));
    tjFree(output);
    tjDestroy(handle);
    return jpeg;
}

// The EXIF block listed in data/README.md; keep both in step.
const std::pair<const char*, const char*> Exif[] = {
    {"Exif.Image.Make", "MarrowbyTools"},
    {"Exif.Image.Model", "Sample Camera 1"},
    {"Exif.Image.Orientation", "1"},
    {"Exif.Image.XResolution", "72/1"},
    {"Exif.Image.YResolution", "72/1"},
    {"Exif.Image.ResolutionUnit", "2"},
    {"Exif.Image.Software", "MarrowbyTools sample generator"},
    {"Exif.Image.DateTime", "2024:06:21 18:30:00"},
    {"Exif.Image.Artist", "MarrowbyTools"},
    {"Exif.Photo.ExposureTime", "1/250"},
    {"Exif.Photo.FNumber", "56/10"},
    {"Exif.Photo.ExposureProgram", "2"},
    {"Exif.Photo.ISOSpeedRatings", "100"},
    {"Exif.Photo.DateTimeOriginal", "2024:06:21 18:25:42"},
    {"Exif.Photo.DateTimeDigitized", "2024:06:21 18:25:42"},
    {"Exif.Photo.ExposureBiasValue", "0/1"},
    {"Exif.Photo.MeteringMode", "5"},
    {"Exif.Photo.Flash", "16"},
    {"Exif.Photo.FocalLength", "35/1"},
    {"Exif.Photo.PixelXDimension", "320"},
    {"Exif.Photo.PixelYDimension", "240"},
    {"Exif.Photo.WhiteBalance", "0"},
    {"Exif.GPSInfo.GPSVersionID", "2 3 0 0"},
    {"Exif.GPSInfo.GPSLatitudeRef", "N"},
    {"Exif.GPSInfo.GPSLatitude", "45/1 50/1 1512/100"},
    {"Exif.GPSInfo.GPSLongitudeRef", "E"},
    {"Exif.GPSInfo.GPSLongitude", "6/1 51/1 3624/100"},
    {"Exif.GPSInfo.GPSAltitudeRef", "0"},
    {"Exif.GPSInfo.GPSAltitude", "1035/1"},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Wrong usage exits with 2, a failure while making or writing the photo with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.jpg>\n", argv[0]);
        return 2;
    }
    const QByteArray jpeg = Jpeg(Landscape());
    if (jpeg.isEmpty()) {
        std::fprintf(stderr, "TurboJPEG could not code the picture\n");
        return 1;
    }
    try {
        // Opens the picture from memory, so no temporary file is needed; jpeg has to outlive this
        // image object.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
        image->readMetadata();
        Exiv2::ExifData exif;
        // Exiv2 parses each text by the type of its tag, so "56/10" becomes a rational, an
        // aperture of 5.6.
        for (const auto& [key, value] : Exif)
            exif[key] = std::string(value);
        image->setExifData(exif);
        // Changes the image held by Exiv2, not the jpeg array, so the finished file has to be read
        // back from its io.
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // Reading starts at the current position, so it must return to the beginning to get the
        // whole file.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf data = io.read(long(io.size()));
        // Written whole or not at all.
        QSaveFile out(QString::fromLocal8Bit(argv[1]));
        // The order counts: commit runs only after a complete write, and only commit puts the file
        // at the target path. A short write therefore leaves an existing photo untouched.
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char*>(data.pData_), data.size_) != data.size_ || !out.commit()) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const Exiv2::Error& error) {
        std::fprintf(stderr, "Exiv2: %s\n", error.what());
        return 1;
    }
    return 0;
}
