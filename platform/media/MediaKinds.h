#pragma once
// What a file is, known by its extension alone: one table of every extension the program
// knows, each once, with its kind and the facts the readers need. Drops, the explorer, the
// tree's looks, the photo facts, the EXIF and picture readers, the rename plug-in's rotation
// test and the companions all ask it; none keeps a list of its own.

#include <QStringList>
#include <QStringView>
#include <span>

enum class TMediaKind {
    Picture,  // a picture of the picture loader: a photo of the project
    Raw,      // a camera's raw file
    Sidecar,  // metadata kept beside a photo (XMP, Apple's edits, a video's thumbnail)
    Video,    // a clip, such as the motion clip a phone keeps beside its photo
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

// Files of these kinds belong to a photo of the same base name and travel with it: the raw
// file of a RAW+JPEG pair, sidecars, a phone's motion clip. A sidecar may also carry the
// photo's whole name ("IMG_0001.jpg.xmp").
bool IsCompanionKind(TMediaKind kind);
