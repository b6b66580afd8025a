#pragma once
// Small photo files made by the tests themselves: JPEGs with chosen sampling, EXIF tags written
// by Exiv2, XMP, ICC and comment blocks, and GIFs (animated, interlaced) written by giflib.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <string>
#include <utility>
#include <vector>

enum class JpegSampling { S444, S420 };

// Four solid quadrants (red, green, blue, white from top-left, clockwise), easy to follow
// through turns even after JPEG coding.
QImage QuadrantImage(int width, int height);
// A JPEG of Image through TurboJPEG, so the sampling is known.
QByteArray MakeJpeg(const QImage& image, JpegSampling sampling = JpegSampling::S420, int quality = 90);
// A small JPEG whose frame header claims Width x Height pixels (at most 65,535 a side).
QByteArray JpegClaimingSize(int width, int height);
// Image as a BMP stored top-down, the way some scanners and screen grabbers write it: a
// negative height, the top row first. ClaimedHeight, when given, replaces the height it
// claims (still stored negated).
QByteArray TopDownBmp(const QImage& image, int claimedHeight = 0);

struct PhotoMetadata {
    std::vector<std::pair<std::string, std::string>> exif;  // full Exiv2 key, value as text
    QByteArray thumbnail;                                   // a JPEG for the EXIF thumbnail
    std::string xmpPacket;
    QByteArray iccProfile;
    std::string comment;
    bool bigEndian = false;  // the EXIF block's byte order
    std::vector<std::pair<std::string, std::string>> iptc = {};  // full Exiv2 key, value as text
};

// Writes Jpeg to Path and adds Metadata with Exiv2 (nothing is added when it is empty).
void WritePhoto(const QString& path, const QByteArray& jpeg, const PhotoMetadata& metadata = {});
// The metadata as Exiv2 reads it back, for comparisons: every EXIF key and text but the
// thumbnail's data, the XMP packet, the ICC profile and the comment.
struct ReadBack {
    std::vector<std::pair<std::string, std::string>> exif;
    std::string xmpPacket;
    QByteArray iccProfile;
    std::string comment;
    std::vector<std::pair<std::string, std::string>> iptc;
};
ReadBack ReadPhotoMetadata(const QString& path);

// An EXIF block laid out the way cameras write it, built byte by byte (Exiv2 would lay it out
// its own way): IFD0 with common and uncommon tags, the EXIF IFD holding the maker note, and
// IFD1 with a JPEG thumbnail.
enum class MakerNoteStyle {
    Canon,  // a bare IFD whose value offsets count from the block's TIFF header
    Nikon,  // "Nikon\0", a version, then a TIFF header of its own that its offsets count from
};
struct CameraExifOptions {
    MakerNoteStyle makerNote = MakerNoteStyle::Canon;
    bool bigEndian = false;
    int orientation = 6;
    int width = 64, height = 48;      // the EXIF pixel dimensions
    bool dimensionsAsLong = false;    // SHORT values otherwise
    bool imageSizeInMainIfd = false;  // ImageWidth and ImageLength in IFD0 too
    QByteArray thumbnail;             // none: no IFD1
    bool thumbnailLast = true;        // false: the EXIF IFD and the maker note come after it
};
struct CameraExif {
    QByteArray tiff;
    // The value fields a turn writes over (Orientation, pixel dimensions, the thumbnail's
    // length), as (offset, length) in Tiff.
    QList<QPair<qsizetype, qsizetype>> patchable;
    qsizetype thumbnailOffset = -1;
};
CameraExif MakeCameraExif(const CameraExifOptions& options);
// A TIFF whose one image is Image as an uncompressed RGB strip marked a reduced-resolution
// image (NewSubfileType 1), the way a DNG stores its preview first.
QByteArray MakeReducedTiff(const QImage& image);
// Jpeg with Tiff in an EXIF segment right after SOI, in place of its JFIF segment.
QByteArray WithCameraExif(const QByteArray& jpeg, const QByteArray& tiff);

// A minimal ICC-like profile block (Exiv2 only checks it is there, the tests compare bytes).
QByteArray SampleIccProfile();

struct GifFrame {
    QImage image;       // palette colours come from here (at most 256)
    int delayCs = 10;   // delay in hundredths of a second
    QPoint position{};  // where the frame lies on the screen
};
// Writes a GIF of Frames on a screen the size of the first, looping LoopCount times (0 = for
// ever, -1 = no loop extension), interlaced when asked.
void WriteGif(const QString& path, const QList<GifFrame>& frames, int loopCount, bool interlaced);

// A TIFF laid out byte by byte as scanners and image editors write it: each page one
// uncompressed 8-bit RGB strip followed by its directory (and its EXIF directory), pages
// chained in order. Tags are given as the bytes they hold, so a test can place a block exactly
// (an image resource block ending its tag, say).
struct TiffFixtureTag {
    quint16 tag;
    quint16 type;  // 1 BYTE, 2 ASCII (bytes with their NUL), 3 SHORT, 4 LONG, 7 UNDEFINED
    QByteArray bytes;
};
struct TiffFixturePage {
    QImage image;
    QList<TiffFixtureTag> tags;      // beside the layout tags and Orientation
    QList<TiffFixtureTag> exifTags;  // an EXIF directory, with the pixel dimensions, when not empty
    int orientation = 0;             // no Orientation tag when 0
};
QByteArray MakeTiff(const QList<TiffFixturePage>& pages, bool bigEndian = false);
// Photoshop image resources ("8BIM" blocks, each with an empty name) as a TIFF's tag 0x8649
// holds them; the last block's odd data goes without its pad byte unless PadLast.
QByteArray PhotoshopResources(const QList<QPair<quint16, QByteArray>>& blocks, bool padLast = true);
// IPTC datasets of record 2 (number, text), as the IPTC resource (0x0404) holds them.
QByteArray IptcDatasets(const QList<QPair<quint8, QByteArray>>& datasets);
