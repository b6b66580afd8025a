#pragma once
// The files today's phones and cameras write, made by the tests with Debian's own tools: a
// phone's HEIC (libheif's encoder, with its EXIF), an AVIF, a raw file laid out as a DNG (a
// TIFF with the DNG tags, its first image a reduced preview, written through Qt and Exiv2),
// a Canon CR2 laid out byte by byte (its EXIF written by Exiv2's CR2 writer), and MP4/MOV
// clips (FFmpeg) with a creation time. Each fails the test when it cannot be made.

#include "tests/platform/exif/PhotoFixtures.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// A HEIC (or, for a path ending in ".avif", an AVIF) of Size whose EXIF holds Metadata's tags.
void WriteHeif(const QString& path, const PhotoMetadata& metadata = {}, QSize size = {64, 48});
// The HEIC (or AVIF) a phone would make of the JPEG at JpegPath, its EXIF kept.
void WriteHeifOf(const QString& jpegPath, const QString& path);
// A DNG of Size: a reduced RGB preview as its first image, with Metadata's EXIF tags (Make,
// Model, the dates) beside the DNG version. With RawSize, a sub-image's directory describes
// the sensor's full-size picture of that size, as cameras lay it out (its data left out).
void WriteDng(const QString& path, const PhotoMetadata& metadata = {}, QSize size = {64, 48}, QSize rawSize = {});
// A Canon CR2 of Size: the TIFF header with Canon's "CR" signature, its first image a JPEG
// preview of the whole picture, with Metadata's EXIF tags.
void WriteCr2(const QString& path, const PhotoMetadata& metadata = {}, QSize size = {64, 48});
// A clip of Seconds at 10 frames a second, of Size, its container's creation time CreatedUtc
// (none when invalid); the container (MP4, MOV, MKV ...) by the path's extension.
// Handler, when given, names the video track's handler as a camera's firmware does ("GoPro AVC").
void WriteVideo(const QString& path, const QDateTime& createdUtc, QSize size = {64, 48}, double seconds = 1.0,
                const QString& handler = {});
// A clip of Size showing QuadrantImage's four quadrants as stored, whose display matrix asks
// for a turn of Rotation degrees counter-clockwise, as ffprobe reports it (a phone held
// upright records sideways and writes -90); MP4 or MOV by the path's extension.
void WriteTurnedVideo(const QString& path, QSize size, int rotation);
// A HEIC as a phone writes it through libheif's own encoder: Stored (the picture as the sensor
// saw it) with the turn that shows it in its irot/imir boxes and the same Orientation (1 to 8)
// in its EXIF, and Thumbnail stored as its thumbnail, fitted within ThumbnailSide (a phone's
// is the picture made small; a test may store another to see which one is shown).
void WritePhoneHeif(const QString& path, const QImage& stored, int orientation, const QImage& thumbnail,
                    int thumbnailSide);

// A memory card as a camera shooting RAW+JPEG and a phone leave it, in Dcim/100CANON: a pair
// (IMG_0001.JPG + IMG_0001.CR2), a raw file alone (IMG_0002.CR2, with its sidecar
// IMG_0002.xmp), a phone's HEIC with its motion clip (IMG_0003.HEIC + IMG_0003.MOV) and a clip
// alone (MVI_0004.MP4). Answers the card's folder.
QString WriteCard(const QString& dcim);

// What phones and cameras put after a JPEG's picture; each takes Jpeg (a picture ending at its
// end-of-image marker) and gives the whole file.
// Samsung's trailer: its blocks (the capture's UTC time stamp, the clip) and the "SEFH"
// directory that finds them counting back from itself, the file ending with "SEFT".
QByteArray WithSamsungTrailer(const QByteArray& jpeg, qint64 utcMilliseconds, const QByteArray& clip);
// A motion photo as Google's camera writes it: an XMP segment saying where its items lie, the
// items appended after Padding bytes. The older form gives the first item's distance from the
// file's end (GCamera:MicroVideoOffset, plus OffsetError); the newer one a container directory
// (the primary picture, with Length when not 0, then each item's mime, semantic and length).
enum class MotionPhotoForm { MicroVideoOffset, ContainerDirectory };
struct AppendedItem {
    QByteArray mime, semantic, bytes;
};
struct MotionPhoto {
    MotionPhotoForm form = MotionPhotoForm::ContainerDirectory;
    QList<AppendedItem> items;
    qint64 padding = 0;
    qint64 offsetError = 0;
    qint64 primaryLength = 0;
};
QByteArray WithMotionPhoto(const QByteArray& jpeg, const MotionPhoto& photo);
// A camera's multi-picture file: an APP2 "MPF" index of the picture and Preview, a JPEG
// appended after it.
QByteArray WithMpfPreview(const QByteArray& jpeg, const QByteArray& preview);
// The picture that the index of such a file (or one it was turned into) gives at Index, read
// from its entry's size and offset; empty when they lie outside the file.
QByteArray MpfPicture(const QByteArray& file, int index);
