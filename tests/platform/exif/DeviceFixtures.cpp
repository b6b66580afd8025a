#include "tests/platform/exif/DeviceFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {

// Runs a tool of the system; the test fails with its own words when it does not succeed.
void Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    ASSERT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
        << process.readAll().toStdString();
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

void WriteHeif(const QString& path, const PhotoMetadata& metadata, QSize size)
{
    // The encoder keeps the EXIF of the JPEG it is given.
    QTemporaryDir work;
    const QString jpeg = work.filePath(QStringLiteral("source.jpg"));
    WritePhoto(jpeg, MakeJpeg(QuadrantImage(size.width(), size.height()), JpegSampling::S444, 95), metadata);
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("60"), jpeg, QStringLiteral("-o"), path};
    if (path.endsWith(QLatin1String(".avif"), Qt::CaseInsensitive))
        arguments.prepend(QStringLiteral("--avif"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    Run(QStringLiteral("heif-enc"), arguments);
}

void WriteDng(const QString& path, const PhotoMetadata& metadata, QSize size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The preview is written byte by byte: Exiv2 keeps a TIFF's image tags as it finds them and
    // would not add its NewSubfileType. Exiv2 then makes it a DNG.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(MakeReducedTiff(QuadrantImage(size.width(), size.height())))
                && file.flush())
        << path.toStdString();
    file.close();
    auto image = Exiv2::ImageFactory::open(LocalPath(path));
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Image.DNGVersion"] = "1 4 0 0";
    exif["Exif.Image.DNGBackwardVersion"] = "1 1 0 0";
    exif["Exif.Image.UniqueCameraModel"] = "Test Camera";
    for (const auto& [key, value] : metadata.exif)
        exif[key] = value;
    image->setExifData(exif);
    image->writeMetadata();
}

void WriteVideo(const QString& path, const QDateTime& createdUtc, QSize size, double seconds)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList arguments{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                          QStringLiteral("-f"),        QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=%1x%2:rate=10").arg(size.width()).arg(size.height()),
                          QStringLiteral("-t"),        QString::number(seconds), QStringLiteral("-pix_fmt"),
                          QStringLiteral("yuv420p")};
    if (createdUtc.isValid())
        arguments << QStringLiteral("-metadata")
                  << QStringLiteral("creation_time=") + createdUtc.toUTC().toString(Qt::ISODateWithMs);
    arguments << path;
    Run(QStringLiteral("ffmpeg"), arguments);
}

void WriteTurnedVideo(const QString& path, QSize size, int rotation)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("quadrants.png"));
    const QString plain = work.filePath(QStringLiteral("plain.") + QFileInfo(path).suffix());
    ASSERT_TRUE(QuadrantImage(size.width(), size.height()).save(picture, "PNG"));
    const QString quiet = QStringLiteral("-loglevel");
    Run(QStringLiteral("ffmpeg"), {quiet, QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-loop"),
                                   QStringLiteral("1"), QStringLiteral("-framerate"), QStringLiteral("10"),
                                   QStringLiteral("-i"), picture, QStringLiteral("-t"), QStringLiteral("1"),
                                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), plain});
    // The stream is kept as it is; the muxer writes the rotation as the display matrix.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Run(QStringLiteral("ffmpeg"), {quiet, QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), plain,
                                   QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                                   QStringLiteral("rotate=%1").arg(rotation), path});
}
