/*
 * Rebuilds a TIFF by pairing each source page, by position, with a single-page TIFF of its turned
 * pixels. The written file is unpacked into strips and a directory, both brought to the source's
 * byte order; the two directories are merged, and one TiffFileWriter lays out the pages in turn.
 * Byte order has to be settled before the merge, because everything after ReadWrittenPage reads
 * and writes numbers in the source's order. If one page cannot be read, nothing is returned.
 */
#include "platform/exif/PictureMetadata.h"

#include "platform/exif/TiffPages.h"

#include <algorithm>
#include <array>

namespace {

namespace Tag {
constexpr quint16 Width = 0x0100, Length = 0x0101, Bits = 0x0102, Compression = 0x0103, Orientation = 0x0112,
                  XResolution = 0x011A, YResolution = 0x011B, ResolutionUnit = 0x0128, StripOffsets = 0x0111,
                  StripByteCounts = 0x0117, TileOffsets = 0x0144, ExifPointer = 0x8769, PixelX = 0xA002,
                  PixelY = 0xA003;
}

// The tags that describe how a page's pixels are stored: the written page's replace the source's.
bool IsLayoutTag(quint16 tag)
{
    static constexpr std::array layout = {
        quint16(0x0100), quint16(0x0101), quint16(0x0102), quint16(0x0103), quint16(0x0106), quint16(0x0107),
        quint16(0x010A), quint16(0x0111), quint16(0x0115), quint16(0x0116), quint16(0x0117), quint16(0x0118),
        quint16(0x0119), quint16(0x011C), quint16(0x0120), quint16(0x0121), quint16(0x0122), quint16(0x0123),
        quint16(0x0124), quint16(0x0125), quint16(0x013D), quint16(0x0140), quint16(0x0142), quint16(0x0143),
        quint16(0x0144), quint16(0x0145), quint16(0x0152), quint16(0x0153), quint16(0x0154), quint16(0x0155),
        quint16(0x015B), quint16(0x0200), quint16(0x0201), quint16(0x0202), quint16(0x0203), quint16(0x0205),
        quint16(0x0206), quint16(0x0207), quint16(0x0208), quint16(0x0209), quint16(0x0211), quint16(0x0212),
        quint16(0x0213), quint16(0x0214)};
    return std::find(layout.begin(), layout.end(), tag) != layout.end();
}

// Gives 0 for an absent tag, an empty value or a type other than SHORT and LONG, so callers cannot
// tell these from a stored 0.
quint32 FirstNumber(const TiffIfd& ifd, quint16 tag, bool big)
{
    const TiffEntry* entry = ifd.Find(tag);
    const auto numbers = entry ? TiffNumbers(*entry, big) : std::nullopt;
    return numbers && !numbers->empty() ? numbers->front() : 0;
}

// A written page's pixel data, its numbers in the source's byte order.
struct WrittenPage {
    TiffIfd ifd;
    std::vector<QByteArray> strips;
};

// Cuts the strips out by pairing the list of offsets with the list of byte counts. Tiles, several
// pages or lists of unequal length give nothing.
std::optional<WrittenPage> ReadWrittenPage(const QByteArray& tiff, bool sourceBig)
{
    const std::optional<TiffFile> file = ReadTiffFile(tiff);
    if (!file || file->pages.size() != 1 || file->pages.front().Find(Tag::TileOffsets))
        return std::nullopt;
    WrittenPage page{file->pages.front(), {}};
    const bool big = file->bigEndian;
    const TiffEntry* offsets = page.ifd.Find(Tag::StripOffsets);
    const TiffEntry* counts = page.ifd.Find(Tag::StripByteCounts);
    const auto at = offsets ? TiffNumbers(*offsets, big) : std::nullopt;
    const auto sizes = counts ? TiffNumbers(*counts, big) : std::nullopt;
    if (!at || !sizes || at->size() != sizes->size())
        return std::nullopt;
    for (size_t i = 0; i < at->size(); ++i) {
        // The size is compared with what is left after the offset, not added to it: in 32 bits,
        // offset 4294967295 plus size 10 would wrap to 9.
        if ((*at)[i] > tiff.size() || (*sizes)[i] > tiff.size() - (*at)[i])
            return std::nullopt;
        page.strips.push_back(tiff.mid((*at)[i], (*sizes)[i]));
    }
    if (big != sourceBig) {
        // Samples wider than a byte follow the file's byte order; compressed ones cannot be turned round.
        const quint32 bits = FirstNumber(page.ifd, Tag::Bits, big);
        // An absent Compression reads as 0 and is refused as well: only a stored 1 marks plain
        // samples.
        if (bits > 8 && FirstNumber(page.ifd, Tag::Compression, big) != 1)
            return std::nullopt;
        // With 16 bits the step is 2 bytes, so 12 34 56 78 becomes 34 12 78 56.
        for (QByteArray& strip : page.strips)
            for (qsizetype i = 0; bits > 8 && i + bits / 8 <= strip.size(); i += bits / 8)
                std::reverse(strip.begin() + i, strip.begin() + i + bits / 8);
        // Swapped last, because the FirstNumber calls above still read these entries in the
        // written file's order.
        for (TiffEntry& entry : page.ifd.entries)
            entry.value = SwappedTiffValue(entry);
    }
    return page;
}

// The source page's entries over the written page's layout.
TiffIfd TurnedPage(TiffIfd source, const TiffIfd& written, bool big, bool quarterTurn)
{
    TiffIfd page;
    page.subIfds = std::move(source.subIfds);
    for (TiffEntry& entry : source.entries)
        if (!IsLayoutTag(entry.tag))
            page.entries.push_back(std::move(entry));
    // The source's layout tags are already gone, so the written ones make no duplicates. A written
    // resolution only fills a gap, as the source's own value wins.
    for (const TiffEntry& entry : written.entries) {
        const bool resolution = entry.tag == Tag::XResolution || entry.tag == Tag::YResolution
            || entry.tag == Tag::ResolutionUnit;
        if (IsLayoutTag(entry.tag) || (resolution && !page.Find(entry.tag)))
            page.entries.push_back(entry);
    }
    // The pixels are turned already; a viewer obeying the old value would turn them again.
    if (TiffEntry* orientation = page.Find(Tag::Orientation))
        SetTiffNumber(*orientation, 1, big);
    // Pointers into page.entries, taken only once the list is complete: a later push_back could
    // leave them dangling.
    TiffEntry* x = page.Find(Tag::XResolution);
    TiffEntry* y = page.Find(Tag::YResolution);
    // A density of 300 across and 200 down becomes 200 across and 300 down.
    if (quarterTurn && x && y)
        std::swap(x->value, y->value);
    if (TiffIfd* exif = page.Sub(Tag::ExifPointer)) {
        const std::pair<quint16, quint16> dimensions[] = {{Tag::PixelX, Tag::Width}, {Tag::PixelY, Tag::Length}};
        for (const auto& [tag, from] : dimensions)
            if (TiffEntry* entry = exif->Find(tag))
                SetTiffNumber(*entry, FirstNumber(written, from, big), big);
    }
    return page;
}

}  // namespace

bool KeepsMetadataOnTurn(const QByteArray& format) { return format == "tiff"; }

std::optional<QByteArray> TurnedTiff(const QByteArray& source, const QList<QByteArray>& turned, bool quarterTurn)
{
    std::optional<TiffFile> original = ReadTiffFile(source);
    // Pages are matched by index alone, so the counts must agree.
    if (!original || original->pages.size() != size_t(turned.size()))
        return std::nullopt;
    const bool big = original->bigEndian;
    TiffFileWriter writer(big);
    for (qsizetype i = 0; i < turned.size(); ++i) {
        const std::optional<WrittenPage> written = ReadWrittenPage(turned[i], big);
        if (!written)
            return std::nullopt;
        writer.AddPage(TurnedPage(std::move(original->pages[i]), written->ifd, big, quarterTurn), written->strips);
    }
    return writer.Data();
}
