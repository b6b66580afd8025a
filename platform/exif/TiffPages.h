#pragma once
// A TIFF file as its pages' directories, read with every offset checked and written anew in
// a layout of our own. A turned TIFF is assembled here entry by entry: Exiv2's TIFF writer
// keeps a single page and reads past the end of some image resource blocks.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <utility>
#include <vector>

// One directory entry, its value in the file's byte order.
struct TiffEntry {
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    QByteArray value;
};

// A directory: its entries, and the directories its pointer tags lead to (EXIF, GPS,
// interoperability), each under its tag and kept out of the entries.
struct TiffIfd {
    std::vector<TiffEntry> entries;
    std::vector<std::pair<quint16, TiffIfd>> subIfds;

    const TiffEntry* Find(quint16 tag) const;
    TiffEntry* Find(quint16 tag);
    TiffIfd* Sub(quint16 tag);
};

struct TiffFile {
    bool bigEndian = false;
    std::vector<TiffIfd> pages;  // the chain of image directories, in order
};

// The pages of a TIFF. Nothing when its structure cannot be followed whole: no TIFF header, a
// directory or a value outside the data, a chain that loops, or a pointer to directories this
// reader does not carry (sub-images, say), since writing it anew would lose them.
std::optional<TiffFile> ReadTiffFile(QByteArrayView data);

// The SHORT or LONG values of an entry; nothing for any other type.
std::optional<std::vector<quint32>> TiffNumbers(const TiffEntry& entry, bool bigEndian);
// Sets an entry to one number, keeping its type when it is SHORT and the number fits, else LONG.
void SetTiffNumber(TiffEntry& entry, quint32 value, bool bigEndian);
// The entry's value in the other byte order (each number of its type reversed).
QByteArray SwappedTiffValue(const TiffEntry& entry);

// Lays out a TIFF: a page's pixel data (its strips, in order), then its sub-directories, its
// values and its directory; pages chained in the order written.
class TiffFileWriter {
public:
    explicit TiffFileWriter(bool bigEndian);
    // Page's StripOffsets are set to where Strips are placed.
    void AddPage(TiffIfd page, const std::vector<QByteArray>& strips);
    const QByteArray& Data() const { return m_data; }

private:
    quint32 Place(const QByteArray& bytes);
    quint32 WriteIfd(TiffIfd ifd, qsizetype* nextLink);

    QByteArray m_data;
    bool m_big;
    qsizetype m_link = 4;  // where the last directory's link to the next lies (first: the header's)
};
