#include "tests/platform/exif/PhotoFixtures.h"

#include "platform/exif/Exiv2Compat.h"

#include <QFile>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <map>

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

using exivcompat::ImagePtr;

// The ICC accessors changed form in 0.28 too; only the fixtures use them.
#if EXIV2_TEST_VERSION(0, 28, 0)
QByteArray IccProfileOf(const Exiv2::Image& image)
{
    const Exiv2::DataBuf& icc = image.iccProfile();
    return QByteArray(reinterpret_cast<const char*>(icc.c_data()), qsizetype(icc.size()));
}
void SetIccProfile(Exiv2::Image& image, Exiv2::DataBuf icc) { image.setIccProfile(std::move(icc), false); }
#else
QByteArray IccProfileOf(const Exiv2::Image& image)
{
    const Exiv2::DataBuf* icc = const_cast<Exiv2::Image&>(image).iccProfile();
    return QByteArray(reinterpret_cast<const char*>(icc->pData_), icc->size_);
}
void SetIccProfile(Exiv2::Image& image, Exiv2::DataBuf icc) { image.setIccProfile(icc, false); }
#endif

}  // namespace

QImage QuadrantImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const int midX = width / 2, midY = height / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QRgb c;
            if (y < midY) c = x < midX ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
            else c = x < midX ? qRgb(255, 255, 255) : qRgb(0, 0, 255);
            image.setPixel(x, y, c);
        }
    return image;
}

QByteArray MakeJpeg(const QImage& source, JpegSampling sampling, int quality)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    tjhandle handle = tjInitCompress();
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle, image.constBits(), image.width(), int(image.bytesPerLine()),
                                   image.height(), TJPF_BGRX, &output, &size,
                                   sampling == JpegSampling::S420 ? TJSAMP_420 : TJSAMP_444, quality, 0);
    QByteArray jpeg;
    if (status == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(output), qsizetype(size));
    tjFree(output);
    tjDestroy(handle);
    EXPECT_EQ(status, 0) << "TurboJPEG could not encode the fixture";
    return jpeg;
}

void WritePhoto(const QString& path, const QByteArray& jpeg, const PhotoMetadata& metadata)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(jpeg);
    file.close();
    if (metadata.exif.empty() && metadata.thumbnail.isEmpty() && metadata.xmpPacket.empty()
        && metadata.iccProfile.isEmpty() && metadata.comment.empty())
        return;
    ImagePtr image = Exiv2::ImageFactory::open(LocalPath(path));
    image->readMetadata();
    if (metadata.bigEndian)
        image->setByteOrder(Exiv2::bigEndian);
    Exiv2::ExifData exif = image->exifData();
    for (const auto& [key, value] : metadata.exif)
        exif[key] = value;
    if (!metadata.thumbnail.isEmpty())
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(metadata.thumbnail.constData()), metadata.thumbnail.size());
    image->setExifData(exif);
    if (!metadata.xmpPacket.empty()) {
        image->setXmpPacket(metadata.xmpPacket);
        image->writeXmpFromPacket(true);
    }
    if (!metadata.iccProfile.isEmpty()) {
        SetIccProfile(*image, Exiv2::DataBuf(reinterpret_cast<const Exiv2::byte*>(metadata.iccProfile.constData()),
                                             metadata.iccProfile.size()));
    }
    if (!metadata.comment.empty())
        image->setComment(metadata.comment);
    image->writeMetadata();
}

ReadBack ReadPhotoMetadata(const QString& path)
{
    ReadBack back;
    ImagePtr image = Exiv2::ImageFactory::open(LocalPath(path));
    image->readMetadata();
    std::map<std::string, std::string> sorted;
    for (const Exiv2::Exifdatum& datum : image->exifData())
        sorted[datum.key()] = datum.toString();
    back.exif.assign(sorted.begin(), sorted.end());
    back.xmpPacket = image->xmpPacket();
    if (image->iccProfileDefined())
        back.iccProfile = IccProfileOf(*image);
    back.comment = image->comment();
    return back;
}

QByteArray SampleIccProfile()
{
    // The 128-byte header of a profile with its size and signature in place, an empty tag
    // table and a marker tail.
    QByteArray icc(160, '\0');
    icc[3] = char(160);
    icc.replace(36, 4, "acsp");
    icc.replace(132, 16, "MarrowbyToolsICC");
    return icc;
}

void WriteGif(const QString& path, const QList<GifFrame>& frames, int loopCount, bool interlaced)
{
    ASSERT_FALSE(frames.isEmpty());
    const int width = frames.first().image.width(), height = frames.first().image.height();
    // One global palette gathered from every frame.
    QList<QRgb> palette;
    QList<QImage> indexed;
    for (const GifFrame& frame : frames) {
        QImage image(frame.image.size(), QImage::Format_Indexed8);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = frame.image.pixel(x, y) | 0xFF000000u;
                qsizetype index = palette.indexOf(c);
                if (index < 0) {
                    palette.append(c);
                    index = palette.size() - 1;
                }
                image.scanLine(y)[x] = uchar(index);
            }
        indexed.append(image);
    }
    ASSERT_LE(palette.size(), 256);
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(LocalPath(path).c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, bits, 0, map);
    if (loopCount >= 0) {
        const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, GifByteType(loopCount & 0xFF), GifByteType(loopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof netscape, netscape);
        EGifPutExtensionBlock(gif, sizeof loop, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (qsizetype f = 0; f < frames.size(); ++f) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = frames[f].delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        const QImage& image = indexed[f];
        EGifPutImageDesc(gif, frames[f].position.x(), frames[f].position.y(), image.width(), image.height(),
                         interlaced, nullptr);
        QList<int> rows;
        if (interlaced) {
            for (int pass : {0, 1, 2, 3}) {
                const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int y = start[pass]; y < image.height(); y += step[pass])
                    rows.append(y);
            }
        } else {
            for (int y = 0; y < image.height(); ++y)
                rows.append(y);
        }
        for (int y : rows)
            EGifPutLine(gif, const_cast<GifByteType*>(image.constScanLine(y)), image.width());
    }
    GifFreeMapObject(map);
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}
