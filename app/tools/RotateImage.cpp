#include "app/tools/RotateImage.h"

#include "platform/exif/ExifBlock.h"
#include "platform/exif/JpegTrailer.h"
#include "platform/exif/PictureMetadata.h"
#include "platform/picture/GifTurn.h"
#include "platform/picture/JpegTransform.h"
#include "platform/picture/PictureFormats.h"
#include "platform/picture/WholeFile.h"
#include "pluginapi/PhotoNode.h"
#include "pluginapi/PluginErrors.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Where a turn goes: a file; nowhere, the picture turned in memory only (a preview); or nowhere
// but answering as the write would, refusals included (a plan asks before a run).
struct TTurnTarget {
    QString Path;
    bool Asks = false;
    bool Writes() const { return !Path.isEmpty(); }
    bool AnswersAsWrite() const { return Asks || Writes(); }
};

bool TurnJpegPicture(Picture& picture, const TTurnTarget& target, quint8 code, const TMainMessages& messages);
bool TurnBitmapPicture(Picture& picture, const TTurnTarget& target, quint8 code, const TMainMessages& messages);
bool TurnPicture(Picture& picture, const TTurnTarget& target, quint8 code, const TMainMessages& messages);

// Thumbnails larger than this are kept as they are: one must fit a 64 KB segment, so a header
// claiming more is damaged or crafted, and turning it would allocate for the size it claims.
constexpr int MaxThumbnailSide = 1024;

[[noreturn]] void ThrowUnreadable(const QString& path, const TMainMessages& messages)
{
    throw EMarrowbyError(FormatMessage(messages.RotateCannotRead, {path}));
}

[[noreturn]] void ThrowUnwritable(const QString& path, const TMainMessages& messages)
{
    throw EMarrowbyError(FormatMessage(messages.RotateCannotWrite, {path}));
}

[[noreturn]] void ThrowTooLarge(const QString& path, QSize size, const TMainMessages& messages)
{
    throw EMarrowbyError(FormatMessage(messages.RotateTooLarge,
                                       {path, QString::number(size.width()), QString::number(size.height()),
                                        QString::number(MaxPictureSide), QString::number(MaxPicturePixels / 1'000'000)}));
}

// Writes the turned file with the source's permission bits, as a plain copy would; a
// read-only destination is refused before anything is written.
void WriteTurned(const Picture& source, const QString& dest, const QByteArray& data, const TMainMessages& messages)
{
    if (IsReadOnlyFile(dest))
        throw EMarrowbyError(FormatMessage(messages.RotateReadOnly, {dest}));
    std::optional<QFileDevice::Permissions> permissions;
    if (QFileInfo::exists(source.Path()))
        permissions = QFile::permissions(source.Path());
    if (!WriteWholeFile(dest, data, permissions))
        ThrowUnwritable(dest, messages);
}

// The EXIF block of a turned JPEG, changed in place: upright, with the turned picture's
// dimensions, and a thumbnail turned the same way where it ends the block.
void FollowTurn(ExifBlock& exif, QSize turnedSize, PictureTurn turn)
{
    exif.SetOrientation(1);
    exif.SetPixelDimensions(turnedSize.width(), turnedSize.height());
    const QByteArray thumbnail = exif.JpegThumbnail();
    const std::optional<QSize> size = JpegSize(thumbnail);
    if (!size || size->width() > MaxThumbnailSide || size->height() > MaxThumbnailSide)
        return;
    const std::optional<QByteArray> turned = TurnJpeg(thumbnail, turn);
    if (turned && exif.SetJpegThumbnail(*turned))
        exif.SetThumbnailOrientation(1);
}

// Whether Code can turn a file of Format at all: a JPEG by a turning code or its EXIF
// orientation (code 1), a GIF or a format with a writer by a turning code only.
bool MayTurn(const QByteArray& format, quint8 code)
{
    if (IsJpegFormat(format))
        return code == RotateAuto || TurnOfCode(code) != PictureTurn::None;
    return TurnOfCode(code) != PictureTurn::None && (IsGifFormat(format) || CanWriteFormat(format));
}

std::optional<QByteArray> Encoded(const QImage& image, const QByteArray& format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, format).write(image))
        return std::nullopt;
    return encoded;
}

// A TIFF whose every page is turned, each with its own metadata. A file whose structure
// cannot be carried whole is refused: it stays as it is rather than lose a page or a tag.
std::optional<QByteArray> TurnedWithMetadata(const Picture& picture, PictureTurn turn, const TMainMessages& messages)
{
    QBuffer buffer;
    buffer.setData(picture.Encoded());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.Format());
    QList<QByteArray> pages;
    for (int page = 0; page < qMax(reader.imageCount(), 1); ++page) {
        if (page > 0 && !reader.jumpToImage(page))
            ThrowUnreadable(picture.Path(), messages);
        if (!IsWithinPictureLimits(reader.size()))
            ThrowTooLarge(picture.Path(), reader.size(), messages);
        const QImage image = reader.read();
        if (image.isNull())
            ThrowUnreadable(picture.Path(), messages);
        const std::optional<QByteArray> encoded = Encoded(TurnImage(image, turn), picture.Format());
        if (!encoded)
            return std::nullopt;
        pages.append(*encoded);
    }
    const std::optional<QByteArray> output = TurnedTiff(picture.Encoded(), pages, turn != PictureTurn::Half);
    if (!output)
        throw ETurnRefused(FormatMessage(messages.RotateRefusedStructure, {picture.Path()}));
    return output;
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

bool RotateFile(const QString& source, const QString& dest, quint8 code, const TMainMessages& messages)
{
    // Answered before the file is opened, so the caller copies a registered picture that the
    // loader cannot read (PSD, PCX ...) as it is when nothing asks for a turn.
    if (!MayTurn(PictureFormatOf(source), code))
        return false;
    PictureLoadError error;
    std::optional<Picture> picture = Picture::Load(source, &error);
    if (!picture && error.reason == PictureLoadError::TooLarge)
        ThrowTooLarge(source, error.size, messages);
    if (!picture)
        ThrowUnreadable(source, messages);
    return TurnPicture(*picture, {dest, dest.isEmpty()}, code, messages);
}

bool RotatePicture(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages)
{
    return TurnPicture(picture, {dest}, code, messages);
}

bool RotateJpeg(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages)
{
    return TurnJpegPicture(picture, {dest}, code, messages);
}

namespace {

bool TurnPicture(Picture& picture, const TTurnTarget& target, quint8 code, const TMainMessages& messages)
{
    switch (picture.Kind()) {
    case PictureKind::Jpeg: return TurnJpegPicture(picture, target, code, messages);
    case PictureKind::Gif: return RotateGif(picture, target.Path, code, messages);
    case PictureKind::Bitmap: break;
    }
    return TurnBitmapPicture(picture, target, code, messages);
}

bool TurnJpegPicture(Picture& picture, const TTurnTarget& target, quint8 code, const TMainMessages& messages)
{
    const QString& dest = target.Path;
    ExifBlock exif = ReadJpegExif(picture.Encoded());
    if (code == RotateAuto && exif.HasExif())
        code = CodeOfOrientation(exif.Orientation());
    const PictureTurn turn = TurnOfCode(code);
    if (turn == PictureTurn::None)
        return false;
    // libjpeg writes the picture alone: what followed it is put back after the turned one,
    // unless what points into it could no longer be true (the photo then stays as it is).
    if (target.AnswersAsWrite() && !TrailerCanMove(picture.Encoded()))
        throw ETurnRefused(FormatMessage(messages.RotateRefusedTrailer, {picture.Path()}));
    const std::optional<QByteArray> turned = TurnJpeg(picture.Encoded(), turn);
    if (!turned)
        ThrowUnreadable(picture.Path(), messages);
    if (!dest.isEmpty()) {
        std::optional<QByteArray> output = turned;
        if (exif.HasExif()) {
            if (const std::optional<QSize> size = JpegSize(*turned))
                FollowTurn(exif, *size, turn);
            output = JpegWithExif(*turned, exif);
        }
        if (!output)
            ThrowUnwritable(dest, messages);
        output = WithTrailerOf(picture.Encoded(), *output);
        WriteTurned(picture, dest, *output, messages);
    }
    picture.SetEncoded(*turned);
    return true;
}

}  // namespace

bool RotateGif(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages)
{
    const PictureTurn turn = TurnOfCode(code);
    if (turn == PictureTurn::None)
        return false;
    const std::optional<QByteArray> turned = TurnGif(picture.Encoded(), turn);
    if (!turned)
        ThrowUnreadable(picture.Path(), messages);
    if (!dest.isEmpty())
        WriteTurned(picture, dest, *turned, messages);
    picture.SetEncoded(*turned);
    return true;
}

bool RotateBitmap(Picture& picture, const QString& dest, quint8 code, const TMainMessages& messages)
{
    return TurnBitmapPicture(picture, {dest}, code, messages);
}

namespace {

bool TurnBitmapPicture(Picture& picture, const TTurnTarget& target, quint8 code, const TMainMessages& messages)
{
    const PictureTurn turn = TurnOfCode(code);
    // Without a writer of its own format the file could only be corrupted: let the caller copy it.
    if (turn == PictureTurn::None || (target.AnswersAsWrite() && !CanWriteFormat(picture.Format())))
        return false;
    const QImage image = picture.Image();
    if (image.isNull())
        ThrowUnreadable(picture.Path(), messages);
    const QImage turned = TurnImage(image, turn);
    if (target.AnswersAsWrite()) {
        std::optional<QByteArray> output;
        if (KeepsMetadataOnTurn(picture.Format()))
            output = TurnedWithMetadata(picture, turn, messages);
        else
            output = Encoded(turned, picture.Format());
        if (!output)
            ThrowUnwritable(target.Writes() ? target.Path : picture.Path(), messages);
        if (target.Writes())
            WriteTurned(picture, target.Path, *output, messages);
    }
    picture.SetImage(turned);
    return true;
}

}  // namespace
