#pragma once
// What a file is, known by its extension alone: one table of every extension the program
// knows, each once, with its kind and the facts the readers need. Drops, the explorer, the
// tree's looks, the photo facts, the EXIF and picture readers, the rename plug-in's rotation
// test and the companions all ask it; none keeps a list of its own.

#include <QStringList>
#include <QStringView>
#include <span>

enum class TMediaKind {
    Picture,  // a picture: a photo of the project
    Raw,      // a camera's raw file: a photo of the project, or the companion of its JPEG
    Sidecar,  // metadata kept beside a photo (XMP, Apple's edits, a video's thumbnail): no photo
    Video,    // a clip: a photo of the project, or the motion clip that goes with a phone's photo
};

// Where a file's EXIF block is read from.
enum class TExifLayout {
    None,         // not read: the file has no EXIF block
    JpegMarkers,  // the APP1 segment of a JPEG
    Exiv2Reader,  // Exiv2's reader of the format: TIFF structures, raw files, BMFF boxes
    Container,    // a video's container (QuickTime, MP4, Matroska …): no EXIF, its own tags
};

// Where a thumbnail's or a preview's pixels come from.
enum class TPixelSource {
    None,        // nothing reads them here: the kind's icon stands for the file
    Qt,          // Qt's image readers (QtFormat)
    Heif,        // libheif: HEIC, HEIF, AVIF
    RawPreview,  // the JPEG preview a raw file embeds (Exiv2's preview manager)
    VideoFrame,  // a frame of the clip (FFmpeg's libraries)
};

struct TMediaFormat {
    const char* Extension;  // lower case, without its dot
    TMediaKind Kind;
    const char* QtFormat;   // the name Qt's image readers know it by; nullptr: the extension
    TExifLayout Exif;
    // The rotation commands may give it a code: the formats the rename run has always offered
    // to turn. Other pictures are copied as they are, and raw files, HEIF and videos are never
    // rewritten.
    bool Rotatable;
    TPixelSource Pixels;
    // A camera's or a phone's own picture: the raw file written with it and a phone's motion
    // clip, of its base name beside it, are its companions (RAW+JPEG, RAW+HEIF, HEIC+MOV).
    bool LeadsPair = false;
};

// Every row, the pictures first in the picture loader's order.
std::span<const TMediaFormat> MediaFormats();
// The row of an extension given without its dot, in any letter case; nullptr when unknown.
const TMediaFormat* FindMediaFormat(QStringView extension);
// What follows the last "." of the path's file name; empty when there is none.
QStringView FileExtension(QStringView path);
// The row of the path's extension; the file is not opened.
const TMediaFormat* MediaFormatOf(QStringView path);

// True when the path's extension is of the kind.
bool IsMediaKind(QStringView path, TMediaKind kind);
// Where the path's EXIF block is read from; None for extensions the table does not know.
TExifLayout ExifLayoutOf(QStringView path);
// The extensions of a kind, in the table's order.
QStringList ExtensionsOf(TMediaKind kind);

// The kinds that are photos of the project: pictures, raw files and videos; sidecars are not.
bool IsPhotoKind(TMediaKind kind);
// True when the path's extension is one of a photo of the project; the file is not opened.
bool IsPhotoFile(QStringView path);

// Files of these kinds may belong to a photo of the same base name and travel with it: the raw
// file of a RAW+JPEG pair, sidecars, a phone's motion clip (MediaPairs.h says when they do).
bool IsCompanionKind(TMediaKind kind);

// The files the program never rewrites, by the family its messages name: raw files, the HEIF
// family (HEIC, HEIF, AVIF: libheif reads them, nothing here writes them) and videos. They are
// never turned: the run copies, moves and renames them as they are, orientation tag included.
enum class TNeverRewritten { No, Raw, Heif, Video };
TNeverRewritten NeverRewrittenOf(QStringView path);
