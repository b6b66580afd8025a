/*
 * Reads directories and entries of a TIFF block in place and works out edits that keep its layout.
 * The constructor settles byte order and validity, on which every later read depends. Directory
 * finds a directory's offset, FindEntry scans its entries, and the entry position it gives is what
 * Number, Text and NumberEdit take. The class holds only a view, so the bytes must outlive it, and
 * edits reach the data only through ApplyTiffEdits.
 */
#include "platform/exif/TiffStructure.h"

#include <QtEndian>

namespace {

constexpr quint16 ShortType = 3, LongType = 4, AsciiType = 2, IfdType = 13;
// Tag (2 bytes), type (2), count (4), then the value or its offset (4); hence the +2, +4 and +8
// used below.
constexpr qsizetype EntrySize = 12;

}  // namespace

TiffStructure::TiffStructure(QByteArrayView data) : m_data(data)
{
    if (m_data.size() < 8)
        return;
    if (m_data.startsWith("II"))
        m_little = true;
    else if (!m_data.startsWith("MM"))
        return;
    // The byte order has to be known first: the bytes 2A 00 are 42 in little-endian order but
    // 10752 in big-endian.
    m_valid = U16(2) == 42;
}

// Neither this nor U32 checks bounds, so callers establish the range with Holds or a size test
// first.
quint16 TiffStructure::U16(qsizetype at) const
{
    return m_little ? qFromLittleEndian<quint16>(m_data.data() + at) : qFromBigEndian<quint16>(m_data.data() + at);
}

quint32 TiffStructure::U32(qsizetype at) const
{
    return m_little ? qFromLittleEndian<quint32>(m_data.data() + at) : qFromBigEndian<quint32>(m_data.data() + at);
}

bool TiffStructure::Holds(qsizetype at, qsizetype length) const
{
    // Subtracting instead of adding at and length avoids overflow. In a block of 100 bytes, 4
    // bytes at 96 fit and 4 at 97 do not.
    return at >= 0 && length >= 0 && at <= m_data.size() && length <= m_data.size() - at;
}

std::optional<qsizetype> TiffStructure::FindEntry(quint32 directory, quint16 tag) const
{
    if (!m_valid || !Holds(directory, 2))
        return std::nullopt;
    const int count = U16(directory);
    // The whole table is checked once, so the loop can read freely. If a tag occurs twice, the
    // first entry wins.
    if (!Holds(qsizetype(directory) + 2, count * EntrySize))
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = qsizetype(directory) + 2 + i * EntrySize;
        if (U16(entry) == tag)
            return entry;
    }
    return -1;
}

std::optional<quint32> TiffStructure::NextDirectory(quint32 directory) const
{
    if (!Holds(directory, 2))
        return std::nullopt;
    // The link follows the last entry: a directory at 8 with 10 entries has it at 8 + 2 + 120 =
    // 130. A link of zero ends the chain.
    const qsizetype link = qsizetype(directory) + 2 + U16(directory) * EntrySize;
    if (!Holds(link, 4) || U32(link) == 0)
        return std::nullopt;
    return U32(link);
}

std::optional<quint32> TiffStructure::Directory(TiffDirectory directory) const
{
    if (!m_valid)
        return std::nullopt;
    const quint32 image = U32(4);
    switch (directory) {
    case TiffDirectory::Image: return Holds(image, 2) ? std::optional(image) : std::nullopt;
    case TiffDirectory::Thumbnail: return NextDirectory(image);
    case TiffDirectory::Photo: break;
    }
    const std::optional<qsizetype> pointer = FindEntry(image, TiffTag::ExifIfd);
    if (!pointer || *pointer < 0)
        return std::nullopt;
    return Number(*pointer);
}

std::optional<qsizetype> TiffStructure::DirectoryEnd(TiffDirectory directory) const
{
    const std::optional<quint32> offset = Directory(directory);
    // Searching for tag 0 serves only as a range check: found or -1 both mean that the entries lie
    // inside the block.
    if (!offset || !FindEntry(*offset, 0))
        return std::nullopt;
    return qsizetype(*offset) + 2 + U16(*offset) * EntrySize + 4;
}

std::optional<qsizetype> TiffStructure::Entry(TiffDirectory directory, quint16 tag) const
{
    const std::optional<quint32> offset = Directory(directory);
    const std::optional<qsizetype> entry = offset ? FindEntry(*offset, tag) : std::nullopt;
    return entry && *entry >= 0 ? entry : std::nullopt;
}

std::optional<quint32> TiffStructure::Number(qsizetype entry) const
{
    if (!Holds(entry, EntrySize) || U32(entry + 4) != 1)
        return std::nullopt;
    switch (U16(entry + 2)) {
    // A SHORT fills the first two bytes of the value field in either byte order. Read as four
    // bytes, a big-endian 6 would come out as 0x00060000.
    case ShortType: return U16(entry + 8);
    case LongType:
    case IfdType: return U32(entry + 8);
    default: return std::nullopt;
    }
}

std::optional<QString> TiffStructure::Text(qsizetype entry) const
{
    if (!Holds(entry, EntrySize) || U16(entry + 2) != AsciiType)
        return std::nullopt;
    const quint32 count = U32(entry + 4);
    // Up to 4 bytes sit in the entry itself; longer text, such as a 20-byte date, lies at an
    // offset from the block's start.
    const qsizetype at = count <= 4 ? entry + 8 : qsizetype(U32(entry + 8));
    if (!Holds(at, count))
        return std::nullopt;
    QByteArrayView text = m_data.sliced(at, count);
    while (text.endsWith('\0'))
        text.chop(1);
    return QString::fromUtf8(text);
}

std::optional<TiffEdit> TiffStructure::NumberEdit(qsizetype entry, quint32 value) const
{
    // Besides requiring a single value, this proves the entry is in range and its type is SHORT,
    // LONG or IFD, so the else branch below covers just the 4-byte types.
    if (!Number(entry))
        return std::nullopt;
    TiffEdit edit{entry + 8, {}};
    if (U16(entry + 2) == ShortType) {
        if (value > 0xFFFF)
            return std::nullopt;
        edit.bytes.resize(2);
        if (m_little)
            qToLittleEndian(quint16(value), edit.bytes.data());
        else
            qToBigEndian(quint16(value), edit.bytes.data());
    } else {
        edit.bytes.resize(4);
        if (m_little)
            qToLittleEndian(value, edit.bytes.data());
        else
            qToBigEndian(value, edit.bytes.data());
    }
    return edit;
}

void ApplyTiffEdits(QByteArray& data, const std::vector<TiffEdit>& edits)
{
    // Each replacement is as long as what it overwrites, so no offset shifts. Where edits overlap,
    // the later one wins. The array may detach from shared data here, so a TiffStructure made
    // earlier may still view the old bytes.
    for (const TiffEdit& edit : edits)
        data.replace(edit.at, edit.bytes.size(), edit.bytes);
}
