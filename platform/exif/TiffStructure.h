#pragma once
// The TIFF structure of an EXIF block read straight from its bytes: header, directories and
// entries, in either byte order, every read checked against the block's size. Changes are
// worked out as edits of bytes in place (same sizes, same offsets), because a maker note holds
// offsets counted from the block's start and anything that moved would scramble it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// The directories of an EXIF block: IFD0 (the main image), the EXIF IFD it points to, and
// IFD1 (the thumbnail) after IFD0.
enum class TiffDirectory { Image, Photo, Thumbnail };

// Bytes to write over a block at a position.
struct TiffEdit {
    qsizetype at = 0;
    QByteArray bytes;
};

namespace TiffTag {
constexpr quint16 Orientation = 0x0112, ImageWidth = 0x0100, ImageLength = 0x0101, DateTime = 0x0132,
                  ExifIfd = 0x8769, DateTimeOriginal = 0x9003, DateTimeDigitized = 0x9004,
                  SubSecTimeOriginal = 0x9291, OffsetTimeOriginal = 0x9011,
                  PixelXDimension = 0xA002, PixelYDimension = 0xA003, JpegOffset = 0x0201,
                  JpegLength = 0x0202, NewSubfileType = 0x00FE;
}

class TiffStructure {
public:
    explicit TiffStructure(QByteArrayView data);

    // True when the data starts with a TIFF header ("II*\0" or "MM\0*").
    bool IsValid() const { return m_valid; }
    // The offset of a directory; nothing when the block has none or it lies outside the block.
    std::optional<quint32> Directory(TiffDirectory directory) const;
    // The first byte after a directory's entries and its link to the next one.
    std::optional<qsizetype> DirectoryEnd(TiffDirectory directory) const;
    // The entry of Tag in the directory at Offset: nothing when the directory lies outside the
    // block, -1 when the tag is not there.
    std::optional<qsizetype> FindEntry(quint32 directory, quint16 tag) const;
    // Where Tag is in Directory: nothing when the directory or the tag is absent.
    std::optional<qsizetype> Entry(TiffDirectory directory, quint16 tag) const;

    // The single SHORT or LONG (or IFD pointer) value of an entry; nothing for any other form.
    std::optional<quint32> Number(qsizetype entry) const;
    // An ASCII value without its trailing NULs; nothing for another type or a value outside
    // the block.
    std::optional<QString> Text(qsizetype entry) const;
    // The edit that writes Value over the single SHORT or LONG value of an entry; nothing when
    // the entry holds another form or its type is too small for Value.
    std::optional<TiffEdit> NumberEdit(qsizetype entry, quint32 value) const;

private:
    quint16 U16(qsizetype at) const;
    quint32 U32(qsizetype at) const;
    bool Holds(qsizetype at, qsizetype length) const;
    std::optional<quint32> NextDirectory(quint32 directory) const;

    QByteArrayView m_data;
    bool m_little = false;
    bool m_valid = false;
};

// Writes each edit over Data (positions checked by NumberEdit).
void ApplyTiffEdits(QByteArray& data, const std::vector<TiffEdit>& edits);
