#pragma once
// The EXIF block of a photo: its tags with names and display texts, the orientation, the pixel
// dimensions and the thumbnail. Exiv2 does the work behind this boundary and none of its
// types or exceptions pass it: a file or block Exiv2 cannot read has no EXIF block.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

struct ExifTag {
    QString name;  // the program's tag name (DateTimeOriginal, ThumbnailResolutionUnit ...)
    QString text;  // the value as shown to the user (units and enumerations decoded)
};

class ExifBlock {
public:
    ExifBlock();
    ExifBlock(const ExifBlock& other);
    ExifBlock& operator=(const ExifBlock& other);
    ExifBlock(ExifBlock&&) noexcept;
    ExifBlock& operator=(ExifBlock&&) noexcept;
    ~ExifBlock();

    bool HasExif() const;
    // Every tag: main image, EXIF, GPS, interoperability, thumbnail, then the rest (maker notes),
    // each group by tag number.
    QList<ExifTag> Tags() const;
    bool Has(const QString& name) const;
    // The tag's raw value as text (dates as "YYYY:MM:DD HH:MM:SS"); empty when absent.
    QString Value(const QString& name) const;
    // The raw value of the tag of Exiv2's full key ("Exif.SubImage1.DateTimeOriginal"), for
    // a reader that must tell the groups apart; empty when absent or the key is unknown.
    QString KeyValue(const char* key) const;

    // The size of the file's main picture as its directories give it: of the full-size images
    // (NewSubfileType 0 or absent) among the main image and its sub-images, the largest; a raw
    // file keeps its thumbnail or preview first and its sensor's picture in a sub-image. When
    // every image is a reduced one, the largest of them; then the EXIF pixel dimensions.
    // Nothing when none is given.
    std::optional<QSize> MainPictureSize() const;

    // The Orientation tag of the main image; 0 when it is absent.
    int Orientation() const;
    // Changes are made in place in the bytes read from a JPEG: same sizes, same offsets, every
    // other byte kept (a maker note holds offsets counted from the block's start, so nothing
    // may move). A tag that is absent stays absent. Each answers whether it changed the block.
    // The Orientation of the main image.
    bool SetOrientation(int orientation);
    // The Orientation of the thumbnail, where it has one.
    bool SetThumbnailOrientation(int orientation);
    // The EXIF pixel dimensions and the main image's width and length tags, where present.
    bool SetPixelDimensions(int width, int height);
    // The embedded JPEG thumbnail; empty when there is none.
    QByteArray JpegThumbnail() const;
    // Replaces the thumbnail only when its data ends the block (its length tag and the block's
    // size change, nothing moves) and the block still fits one JPEG segment.
    bool SetJpegThumbnail(const QByteArray& jpeg);

private:
    struct Data;
    std::unique_ptr<Data> d;

    friend ExifBlock ReadExif(const QString& path);
    friend ExifBlock ReadJpegExif(const QByteArray& jpeg);
    friend std::optional<QByteArray> JpegWithExif(const QByteArray& jpeg, const ExifBlock& exif);
};

// The EXIF block of a file, read where the table of media kinds says its extension keeps one
// (JPEG markers or TIFF structure); none for other extensions, missing or unreadable files.
ExifBlock ReadExif(const QString& path);
// The EXIF block of JPEG data in memory.
ExifBlock ReadJpegExif(const QByteArray& jpeg);
// Jpeg with Exif's block, as read from a JPEG and changed in place, in place of its own; every
// other segment kept byte for byte. Nothing when Jpeg is no JPEG or the block was not read from
// a JPEG.
std::optional<QByteArray> JpegWithExif(const QByteArray& jpeg, const ExifBlock& exif);
// Writes JpegWithExif to Path whole or not at all (see WriteWholeFile).
bool WriteJpegWithExif(const QString& path, const QByteArray& jpeg, const ExifBlock& exif);
