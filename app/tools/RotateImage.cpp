#include "app/tools/RotateImage.h"

#include "platform/exif/ExifBlock.h"
#include "platform/picture/GifTurn.h"
#include "platform/picture/JpegTransform.h"
#include "platform/picture/PictureFormats.h"
#include "platform/picture/WholeFile.h"
#include "pluginapi/PhotoNode.h"
#include "pluginapi/PluginErrors.h"

#include <QCoreApplication>
#include <QImageWriter>

namespace {

[[noreturn]] void ThrowUnreadable(const QString& path)
{
    throw EMarrowbyError(QCoreApplication::translate("RotateImage", "Impossible de lire l'image %1").arg(path));
}

[[noreturn]] void ThrowUnwritable(const QString& path)
{
    throw EMarrowbyError(QCoreApplication::translate("RotateImage", "Impossible d'écrire le fichier %1").arg(path));
}

void WriteWhole(const QString& path, const QByteArray& data)
{
    if (!WriteWholeFile(path, data))
        ThrowUnwritable(path);
}

// The EXIF block of a turned JPEG: upright, with the turned picture's dimensions and a
// thumbnail turned the same way.
void FollowTurn(ExifBlock& exif, const QByteArray& turnedJpeg, PictureTurn turn)
{
    exif.SetOrientation(1);
    if (const std::optional<QSize> size = JpegSize(turnedJpeg))
        exif.SetPixelDimensions(size->width(), size->height());
    const QByteArray thumbnail = exif.JpegThumbnail();
    if (thumbnail.isEmpty())
        return;
    if (const std::optional<QByteArray> turned = TurnJpeg(thumbnail, turn))
        exif.SetJpegThumbnail(*turned);
}

// Whether Code can turn a file of Format at all: a JPEG by a turning code or its EXIF
// orientation (code 1), a GIF or a format with a writer by a turning code only.
bool MayTurn(const QByteArray& format, quint8 code)
{
    if (IsJpegFormat(format))
        return code == RotateAuto || TurnOfCode(code) != PictureTurn::None;
    return TurnOfCode(code) != PictureTurn::None && (IsGifFormat(format) || CanWriteFormat(format));
}

}  // namespace

PictureTurn TurnOfCode(quint8 code)
{
    switch (code) {
    case RotateLeft: return PictureTurn::Left;
    case RotateRight: return PictureTurn::Right;
    case RotateUpsideDown: return PictureTurn::Half;
    default: return PictureTurn::None;
    }
}

quint8 CodeOfOrientation(int orientation)
{
    switch (orientation) {
    case 3: return RotateUpsideDown;
    case 6: return RotateRight;
    case 8: return RotateLeft;
    default: return RotateNone;
    }
}

bool RotateFile(const QString& source, const QString& dest, quint8 code)
{
    // Answered before the file is opened, so the caller copies a registered picture that the
    // loader cannot read (PSD, PCX ...) as it is when nothing asks for a turn.
    if (!MayTurn(PictureFormatOf(source), code))
        return false;
    std::optional<Picture> picture = Picture::Load(source);
    if (!picture)
        ThrowUnreadable(source);
    return RotatePicture(*picture, dest, code);
}

bool RotatePicture(Picture& picture, const QString& dest, quint8 code)
{
    switch (picture.Kind()) {
    case PictureKind::Jpeg: return RotateJpeg(picture, dest, code);
    case PictureKind::Gif: return RotateGif(picture, dest, code);
    case PictureKind::Bitmap: break;
    }
    return RotateBitmap(picture, dest, code);
}

bool RotateJpeg(Picture& picture, const QString& dest, quint8 code)
{
    ExifBlock exif = ReadJpegExif(picture.Encoded());
    if (code == RotateAuto && exif.HasExif())
        code = CodeOfOrientation(exif.Orientation());
    const PictureTurn turn = TurnOfCode(code);
    if (turn == PictureTurn::None)
        return false;
    const std::optional<QByteArray> turned = TurnJpeg(picture.Encoded(), turn);
    if (!turned)
        ThrowUnreadable(picture.Path());
    if (!dest.isEmpty()) {
        if (exif.HasExif()) {
            FollowTurn(exif, *turned, turn);
            const std::optional<QByteArray> withExif = JpegWithExif(*turned, exif);
            if (!withExif)
                ThrowUnwritable(dest);
            WriteWhole(dest, *withExif);
        } else {
            WriteWhole(dest, *turned);
        }
    }
    picture.SetEncoded(*turned);
    return true;
}

bool RotateGif(Picture& picture, const QString& dest, quint8 code)
{
    const PictureTurn turn = TurnOfCode(code);
    if (turn == PictureTurn::None)
        return false;
    const std::optional<QByteArray> turned = TurnGif(picture.Encoded(), turn);
    if (!turned)
        ThrowUnreadable(picture.Path());
    if (!dest.isEmpty())
        WriteWhole(dest, *turned);
    picture.SetEncoded(*turned);
    return true;
}

bool RotateBitmap(Picture& picture, const QString& dest, quint8 code)
{
    const PictureTurn turn = TurnOfCode(code);
    // Without a writer of its own format the file could only be corrupted: let the caller copy it.
    if (turn == PictureTurn::None || (!dest.isEmpty() && !CanWriteFormat(picture.Format())))
        return false;
    const QImage image = picture.Image();
    if (image.isNull())
        ThrowUnreadable(picture.Path());
    const QImage turned = TurnImage(image, turn);
    if (!dest.isEmpty()) {
        const QByteArray format = picture.Format();
        if (!WriteWholeFile(dest, [&](QIODevice& device) { return QImageWriter(&device, format).write(turned); }))
            ThrowUnwritable(dest);
    }
    picture.SetImage(turned);
    return true;
}
