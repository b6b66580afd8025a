/*
 * Reads a TIFF into directories that own their bytes, and lays such directories out again as a new
 * file. ReadTiffFile follows the chain of pages through one Reader, which goes down into the EXIF,
 * GPS and interoperability directories and takes their pointer entries out of the lists.
 * TiffFileWriter works the other way round: data goes first, then the directory that points to it,
 * and the pointers are made anew from the positions reached. Values stay in the file's byte order
 * throughout, so the helpers that read or set numbers must be told which one it is.
 */
#include "platform/exif/TiffPages.h"

#include <QtEndian>

#include <algorithm>
#include <set>

namespace {

constexpr quint16 ExifPointer = 0x8769, GpsPointer = 0x8825, InteropPointer = 0xA005, StripOffsets = 0x0111;
constexpr quint16 TypeShort = 3, TypeLong = 4, TypeIfd = 13, TypeIfd8 = 18;
// Far above any real file, low enough that a crafted chain stops at once.
constexpr int MaxPages = 4096, MaxDepth = 3;

// Bytes per value of a type; 0 marks an unknown type, whose length cannot be worked out.
int TypeSize(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;           // BYTE, ASCII, SBYTE, UNDEFINED
    case 3: case 8: return 2;                           // SHORT, SSHORT
    case 4: case 9: case 11: case TypeIfd: return 4;    // LONG, SLONG, FLOAT, IFD
    case 5: case 10: case 12: case 16: case 17: case TypeIfd8: return 8;
    default: return 0;
    }
}

bool IsPointer(quint16 tag) { return tag == ExifPointer || tag == GpsPointer || tag == InteropPointer; }

class Reader {
public:
    Reader(QByteArrayView data, bool big) : m_data(data), m_big(big) {}

    // Reads without a bounds check, as U32 does: the caller must have made sure that the bytes are
    // there.
    quint16 U16(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data.data() + at);
        return m_big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    quint32 U32(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data.data() + at);
        return m_big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }
    // Subtracting instead of adding keeps the test free of overflow for large lengths.
    bool Holds(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at <= m_data.size() && length <= m_data.size() - at;
    }

    // The directory at Offset with its sub-directories; Next receives its link.
    std::optional<TiffIfd> Ifd(quint32 offset, int depth, quint32* next)
    {
        // The set of visited offsets is shared by all pages and sub-directories, so a loop ends
        // here, and so does a second pointer to a directory already read.
        if (depth > MaxDepth || !m_seen.insert(offset).second || !Holds(offset, 2))
            return std::nullopt;
        const int count = U16(offset);
        // Covers the entries and the link after them: 10 entries at offset 8 need bytes 10 to 133,
        // which is 12 * 10 + 4 = 124 bytes.
        if (!Holds(qint64(offset) + 2, 12 * qint64(count) + 4))
            return std::nullopt;
        TiffIfd ifd;
        for (int i = 0; i < count; ++i) {
            const qint64 at = qint64(offset) + 2 + 12 * qint64(i);
            TiffEntry entry{U16(at), U16(at + 2), U32(at + 4), {}};
            const int size = TypeSize(entry.type);
            if (size == 0)
                continue;  // a type no reader knows: skipped, as readers must
            const qint64 length = qint64(size) * entry.count;
            // Up to 4 bytes lie in the entry itself, longer values at the offset held there. Two
            // SHORTs (4 bytes) are inline, three (6 bytes) are not.
            const qint64 valueAt = length <= 4 ? at + 8 : qint64(U32(at + 8));
            if (!Holds(valueAt, length))
                return std::nullopt;
            // A copy, so the directory does not depend on the data staying alive.
            entry.value = m_data.sliced(valueAt, length).toByteArray();
            if (IsPointer(entry.tag)) {
                const std::optional<std::vector<quint32>> target = TiffNumbers(entry, m_big);
                quint32 ignored = 0;
                std::optional<TiffIfd> sub;
                // TiffNumbers refuses the IFD type, so a pointer of that type is read straight
                // from the entry.
                if (!target && entry.type == TypeIfd && entry.count == 1)
                    sub = Ifd(U32(at + 8), depth + 1, &ignored);
                else if (target && target->size() == 1)
                    sub = Ifd(target->front(), depth + 1, &ignored);
                // One pointer that cannot be followed fails the whole file, rather than losing its
                // directory silently.
                if (!sub)
                    return std::nullopt;
                ifd.subIfds.emplace_back(entry.tag, std::move(*sub));
                continue;
            }
            // Any other pointer (sub-images above all) leads to data a new layout would lose.
            if (entry.type == TypeIfd || entry.type == TypeIfd8 || entry.tag == 0x014A)
                return std::nullopt;
            ifd.entries.push_back(std::move(entry));
        }
        *next = U32(qint64(offset) + 2 + 12 * qint64(count));
        return ifd;
    }

private:
    QByteArrayView m_data;
    bool m_big;
    std::set<quint32> m_seen;
};

QByteArray Bytes16(quint16 v, bool big)
{
    QByteArray b(2, '\0');
    big ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
    return b;
}

QByteArray Bytes32(quint32 v, bool big)
{
    QByteArray b(4, '\0');
    big ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
    return b;
}

}  // namespace

// The first entry wins if a tag occurs twice. The pointer holds only until the entries are added
// to or moved.
const TiffEntry* TiffIfd::Find(quint16 tag) const
{
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const TiffEntry& e) { return e.tag == tag; });
    return it == entries.end() ? nullptr : &*it;
}

TiffEntry* TiffIfd::Find(quint16 tag) { return const_cast<TiffEntry*>(std::as_const(*this).Find(tag)); }

TiffIfd* TiffIfd::Sub(quint16 tag)
{
    for (auto& [pointer, sub] : subIfds)
        if (pointer == tag)
            return &sub;
    return nullptr;
}

std::optional<TiffFile> ReadTiffFile(QByteArrayView data)
{
    if (data.size() < 8 || !(data.startsWith("II") || data.startsWith("MM")))
        return std::nullopt;
    TiffFile file;
    file.bigEndian = data.startsWith("MM");
    Reader reader(data, file.bigEndian);
    // BigTIFF has 43 here and wider offsets, so it is turned away.
    if (reader.U16(2) != 42)
        return std::nullopt;
    for (quint32 offset = reader.U32(4); offset != 0;) {
        if (file.pages.size() >= MaxPages)
            return std::nullopt;
        // Ifd takes the offset by value and writes the next link only on success, so one variable
        // can serve for both. A link of 0 ends the chain.
        std::optional<TiffIfd> page = reader.Ifd(offset, 0, &offset);
        if (!page)
            return std::nullopt;
        file.pages.push_back(std::move(*page));
    }
    if (file.pages.empty())
        return std::nullopt;
    return file;
}

// The value's length decides how many numbers come back, not the count field; a leftover byte is
// ignored.
std::optional<std::vector<quint32>> TiffNumbers(const TiffEntry& entry, bool bigEndian)
{
    if (entry.type != TypeShort && entry.type != TypeLong)
        return std::nullopt;
    const Reader reader(entry.value, bigEndian);
    std::vector<quint32> numbers;
    const int size = TypeSize(entry.type);
    for (qint64 at = 0; at + size <= entry.value.size(); at += size)
        numbers.push_back(size == 2 ? reader.U16(at) : reader.U32(at));
    return numbers;
}

// A SHORT given 70000 becomes a LONG; a LONG given 5 stays one. Former values beyond the first are
// dropped.
void SetTiffNumber(TiffEntry& entry, quint32 value, bool bigEndian)
{
    const bool asShort = entry.type == TypeShort && value <= 0xFFFF;
    entry.type = asShort ? TypeShort : TypeLong;
    entry.count = 1;
    entry.value = asShort ? Bytes16(quint16(value), bigEndian) : Bytes32(value, bigEndian);
}

// Reversing the 8 bytes of a rational in one go would also exchange its parts, turning 300/1 into
// 1/300.
QByteArray SwappedTiffValue(const TiffEntry& entry)
{
    // A rational is two LONGs; every other type is one number of its size.
    const int unit = entry.type == 5 || entry.type == 10 ? 4 : TypeSize(entry.type);
    QByteArray swapped = entry.value;
    if (unit > 1)
        for (qsizetype at = 0; at + unit <= swapped.size(); at += unit)
            std::reverse(swapped.begin() + at, swapped.begin() + at + unit);
    return swapped;
}

TiffFileWriter::TiffFileWriter(bool bigEndian) : m_big(bigEndian)
{
    // Eight bytes, with a zero link at position 4, where m_link starts; the first AddPage fills it
    // in.
    m_data = QByteArray(bigEndian ? "MM" : "II") + Bytes16(42, bigEndian) + Bytes32(0, bigEndian);
}

void TiffFileWriter::AddPage(TiffIfd page, const std::vector<QByteArray>& strips)
{
    // Strips are placed first, because the directory needs their final offsets. The byte counts
    // stay valid, since strips keep their order and length.
    QByteArray offsets;
    for (const QByteArray& strip : strips)
        offsets += Bytes32(Place(strip), m_big);
    if (TiffEntry* entry = page.Find(StripOffsets))
        *entry = {StripOffsets, TypeLong, quint32(strips.size()), offsets};
    qsizetype next = 0;
    const quint32 at = WriteIfd(std::move(page), &next);
    // The page is hooked in only now that its position is known, over the zero left by the header
    // or the previous page.
    m_data.replace(m_link, 4, Bytes32(at, m_big));
    m_link = next;
}

// Appends the bytes and returns where they start: with 13 bytes written, one is added as padding
// and the answer is 14.
quint32 TiffFileWriter::Place(const QByteArray& bytes)
{
    if (m_data.size() % 2)
        m_data += '\0';  // values start on a word boundary
    const quint32 at = quint32(m_data.size());
    m_data += bytes;
    return at;
}

quint32 TiffFileWriter::WriteIfd(TiffIfd ifd, qsizetype* nextLink)
{
    // Sub-directories are written before their parent, whose pointer entry needs their offset.
    // Their own links stay 0.
    for (auto& [tag, sub] : ifd.subIfds) {
        qsizetype unused = 0;
        const quint32 at = WriteIfd(std::move(sub), &unused);
        ifd.entries.push_back({tag, TypeLong, 1, Bytes32(at, m_big)});
    }
    // TIFF wants entries in ascending tag order, and the pointers were just added at the end.
    std::stable_sort(ifd.entries.begin(), ifd.entries.end(),
                     [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    // Long values are placed before the directory is built, so that it stays in one piece. Short
    // ones are padded at the end to fill the 4-byte field.
    std::vector<QByteArray> fields;
    for (const TiffEntry& e : ifd.entries)
        fields.push_back(e.value.size() <= 4 ? e.value + QByteArray(4 - e.value.size(), '\0')
                                             : Bytes32(Place(e.value), m_big));
    QByteArray directory = Bytes16(quint16(ifd.entries.size()), m_big);
    for (size_t i = 0; i < ifd.entries.size(); ++i) {
        const TiffEntry& e = ifd.entries[i];
        directory += Bytes16(e.tag, m_big) + Bytes16(e.type, m_big) + Bytes32(e.count, m_big) + fields[i];
    }
    // The link to the next directory, 0 until AddPage fills it in. For a directory of 2 entries at
    // 100 (2 + 24 + 4 = 30 bytes) it lies at 126.
    directory += Bytes32(0, m_big);
    const quint32 at = Place(directory);
    *nextLink = qsizetype(at) + directory.size() - 4;
    return at;
}
