/*
 * Reads a picture's EXIF tags, changes a few of them in place and puts the block into a JPEG. The
 * tags are decoded by Exiv2, and lookups by name go through a list built from them at first need.
 * A change patches the raw TIFF bytes and marks the decoded tags stale, and the next Exif() call
 * decodes them again. Only the raw bytes are written out, so a block that has none can be looked
 * up but not put into a JPEG.
 */
#include "platform/exif/ExifBlock.h"

#include "platform/containers/HeifHeader.h"
#include "platform/exif/Exiv2Compat.h"
#include "platform/exif/ExifTagNames.h"
#include "platform/exif/JpegSegments.h"
#include "platform/exif/TiffStructure.h"
#include "platform/media/MediaKinds.h"
#include "platform/picture/WholeFile.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <map>

namespace {

const char* const OrientationKey = "Exif.Image.Orientation";
// Largest TIFF structure that fits an APP1 segment after its "Exif\0\0" header.
constexpr size_t MaxExifPayload = 0xFFFF - 2 - 6;

QString NameOf(const Exiv2::Exifdatum& datum)
{
    return ExifTagName(datum.groupName(), datum.tag(), datum.tagName());
}

QString TextOf(std::string text)
{
    // EXIF texts are stored with a closing null, sometimes several: "Canon\0\0" becomes "Canon".
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return QString::fromStdString(text);
}

}  // namespace

// A JPEG's block keeps the bytes it was read from: they are what is written back, changed only in
// place, and the tags are decoded again from them after a change.
struct ExifBlock::Data {
    bool present = false;
    QByteArray tiff;  // empty for a block read from a TIFF file
    // Mutable because const lookups decode and build the name list when needed; for that reason
    // two threads must not share one block, even to read it.
    mutable Exiv2::ExifData exif;
    mutable bool stale = false;
    // Each datum's name and group rank, worked out once per block for the lookups.
    struct Entry { QString name; int rank; };
    // One entry per datum in the order of exif, which Find relies on when it walks both side by
    // side; whatever replaces exif has to clear this.
    mutable std::vector<Entry> entries;

    static std::optional<Exiv2::ExifData> Parse(QByteArrayView tiffData)
    {
        if (tiffData.isEmpty())
            return std::nullopt;
        exivcompat::SilenceExiv2();
        Exiv2::ExifData parsed;
        try {
            if (Exiv2::ExifParser::decode(parsed, reinterpret_cast<const Exiv2::byte*>(tiffData.data()),
                                          uint32_t(tiffData.size()))
                != Exiv2::invalidByteOrder)
                return parsed;
        } catch (const std::exception&) {  // exivcompat::Error and allocation failures alike
        }
        return std::nullopt;
    }

    // Data that does not parse leaves the block as it was. Data that parses counts as present even
    // when it holds no tags.
    void Decode(QByteArrayView tiffData)
    {
        std::optional<Exiv2::ExifData> parsed = Parse(tiffData);
        if (!parsed)
            return;
        present = true;
        exif = std::move(*parsed);
        tiff = tiffData.toByteArray();
    }

    const Exiv2::ExifData& Exif() const
    {
        if (stale) {
            // Changed bytes that no longer parse give an empty set of tags, not the old ones.
            exif = Parse(tiff).value_or(Exiv2::ExifData());
            entries.clear();
            stale = false;
        }
        return exif;
    }

    const std::vector<Entry>& Entries() const
    {
        if (entries.empty() && !Exif().empty()) {
            entries.reserve(size_t(exif.count()));
            for (const Exiv2::Exifdatum& datum : exif)
                entries.push_back({NameOf(datum), ExifGroupRank(datum.groupName())});
        }
        return entries;
    }

    // The datum named Name that comes first in the tag list.
    Exiv2::ExifData::const_iterator Find(const QString& name) const
    {
        const std::vector<Entry>& names = Entries();
        auto best = exif.end();
        int bestRank = 0;
        auto it = exif.begin();
        for (const Entry& entry : names) {
            // Only a strictly lower rank replaces the find, so of ranks 3, 1, 1 the second datum
            // is taken.
            if (entry.name == name && (best == exif.end() || entry.rank < bestRank)) {
                best = it;
                bestRank = entry.rank;
            }
            ++it;
        }
        return best;
    }

    void Edit(const std::vector<TiffEdit>& edits)
    {
        ApplyTiffEdits(tiff, edits);
        stale = true;
    }

    // Writes each value over its tag in Directory where the tag is present; nothing is
    // written when a present tag's type cannot hold its value.
    bool SetNumbers(TiffDirectory directory, std::initializer_list<std::pair<quint16, quint32>> values)
    {
        const TiffStructure structure(tiff);
        // Collected first and applied together at the end, so a refused second value leaves the
        // first unwritten too.
        std::vector<TiffEdit> edits;
        for (const auto& [tag, value] : values) {
            const std::optional<qsizetype> entry = structure.Entry(directory, tag);
            if (!entry)
                continue;
            const std::optional<TiffEdit> edit = structure.NumberEdit(*entry, value);
            if (!edit)
                return false;
            edits.push_back(*edit);
        }
        // A missing tag is not added, as that would move the data behind it; false here means that
        // none of the tags was there.
        if (edits.empty())
            return false;
        Edit(edits);
        return true;
    }
};

ExifBlock::ExifBlock() : d(std::make_unique<Data>()) {}
// The copy can be changed without touching the original, and its name list still fits, since
// entries match by position and hold no pointers. The source must still have its Data, which a
// moved-from block has not.
ExifBlock::ExifBlock(const ExifBlock& other) : d(std::make_unique<Data>(*other.d)) {}
ExifBlock& ExifBlock::operator=(const ExifBlock& other)
{
    *d = *other.d;
    return *this;
}
ExifBlock::ExifBlock(ExifBlock&&) noexcept = default;
ExifBlock& ExifBlock::operator=(ExifBlock&&) noexcept = default;
ExifBlock::~ExifBlock() = default;

// The test of d lets a moved-from block answer as one without EXIF.
bool ExifBlock::HasExif() const { return d && d->present; }

QList<ExifTag> ExifBlock::Tags() const
{
    QList<ExifTag> tags;
    if (!HasExif())
        return tags;
    struct Entry { int rank; quint16 tag; const Exiv2::Exifdatum* datum; QString name; };
    std::vector<Entry> entries;
    auto names = d->Entries().cbegin();
    const Exiv2::ExifData& exif = d->Exif();
    for (const Exiv2::Exifdatum& datum : exif)
        entries.push_back({names->rank, datum.tag(), &datum, names++->name});
    // Group rank decides first, the tag number only within a rank; a stable sort leaves repeated
    // tags in the order they were decoded.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.tag < b.tag;
    });
    for (const Entry& e : entries) {
        QString text;
        try {
            // The whole set goes along because some tags are put into words with the help of
            // others. Where that throws, the value's plain text is shown instead.
            text = TextOf(e.datum->print(&exif));
        } catch (const std::exception&) {
            text = TextOf(e.datum->toString());
        }
        tags.append({e.name, text});
    }
    return tags;
}

bool ExifBlock::Has(const QString& name) const
{
    if (!HasExif())
        return false;
    // Has to come before Find: it drops the name list of a block changed since, which Find would
    // otherwise use as it stands. Value does the same.
    const Exiv2::ExifData& exif = d->Exif();
    return d->Find(name) != exif.end();
}

QString ExifBlock::Value(const QString& name) const
{
    if (!HasExif())
        return {};
    const Exiv2::ExifData& exif = d->Exif();
    const auto it = d->Find(name);
    return it == exif.end() ? QString() : TextOf(it->toString());
}

QString ExifBlock::KeyValue(const char* key) const
{
    if (!HasExif())
        return {};
    try {
        const Exiv2::ExifData& exif = d->Exif();
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? QString() : TextOf(it->toString());
    } catch (const std::exception&) {  // a key this Exiv2 does not know
        return {};
    }
}

int ExifBlock::Orientation() const
{
    if (!HasExif())
        return 0;
    const Exiv2::ExifData& exif = d->Exif();
    const auto it = exif.findKey(Exiv2::ExifKey(OrientationKey));
    // Orientations run from 1 to 8, so 0 can stand for a missing block, a missing tag or one
    // without a value. Other numbers are passed on unchecked.
    return it == exif.end() || it->count() == 0 ? 0 : int(exivcompat::ToInteger(*it));
}

// Gathers a size per directory, because the first one often describes only a preview. The largest
// picture not marked as reduced wins, then the largest reduced one, then the Photo group's pixel
// dimensions. With Image at 160 x 120 marked reduced and SubImage1 at 6000 x 4000 unmarked, the
// answer is 6000 x 4000.
std::optional<QSize> ExifBlock::MainPictureSize() const
{
    if (!HasExif())
        return std::nullopt;
    // A new QSize is -1 x -1, so a directory that gives only one side stays empty and is passed
    // over.
    struct Image { QSize size; bool reduced = false; };
    std::map<std::string, Image> images;  // by Exiv2's group: Image, Image2, SubImage1 ...
    QSize pixels;
    try {
        for (const Exiv2::Exifdatum& datum : d->Exif()) {
            const std::string group = datum.groupName();
            // rfind from position 0 tests how the name begins: Image2 and SubImage1 pass,
            // Thumbnail does not.
            const bool image = group.rfind("Image", 0) == 0 || group.rfind("SubImage", 0) == 0;
            if (datum.count() == 0 || (!image && group != "Photo"))
                continue;
            const quint16 tag = datum.tag();
            // QSize holds int, so a number beyond INT_MAX is cut to it instead of turning
            // negative.
            const auto value = [&] { return int(std::clamp<long long>(exivcompat::ToInteger(datum), 0, INT_MAX)); };
            if (!image) {
                if (tag == TiffTag::PixelXDimension)
                    pixels.setWidth(value());
                else if (tag == TiffTag::PixelYDimension)
                    pixels.setHeight(value());
            } else if (tag == TiffTag::ImageWidth) {
                images[group].size.setWidth(value());
            } else if (tag == TiffTag::ImageLength) {
                images[group].size.setHeight(value());
            } else if (tag == TiffTag::NewSubfileType) {
                // Bit 0 marks a reduced copy of another picture: 1 and 3 have it, 0 and 2 do not.
                images[group].reduced = (value() & 1) != 0;
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Areas are compared in 64 bits, as 50000 x 50000 already overflows an int. Of equal areas the
    // first by group name stays.
    const auto largest = [&](bool reduced) {
        std::optional<QSize> best;
        for (const auto& [group, image] : images)
            if (image.reduced == reduced && !image.size.isEmpty()
                && (!best || qint64(image.size.width()) * image.size.height() > qint64(best->width()) * best->height()))
                best = image.size;
        return best;
    };
    if (const std::optional<QSize> full = largest(false))
        return full;
    if (const std::optional<QSize> reduced = largest(true))
        return reduced;
    return pixels.isEmpty() ? std::nullopt : std::optional(pixels);
}

// The number's range is the caller's concern: a negative one would be passed on as a large
// unsigned value. False also when the block has no such tag.
bool ExifBlock::SetOrientation(int orientation)
{
    return HasExif() && d->SetNumbers(TiffDirectory::Image, {{TiffTag::Orientation, quint32(orientation)}});
}

bool ExifBlock::SetThumbnailOrientation(int orientation)
{
    return HasExif() && d->SetNumbers(TiffDirectory::Thumbnail, {{TiffTag::Orientation, quint32(orientation)}});
}

bool ExifBlock::SetPixelDimensions(int width, int height)
{
    if (!HasExif())
        return false;
    // Both calls are made before the results are joined, so success in the Photo directory does
    // not keep the Image directory from being updated. Each pair is written whole or not at all,
    // and one pair is enough for true.
    const bool photo = d->SetNumbers(TiffDirectory::Photo, {{TiffTag::PixelXDimension, quint32(width)},
                                                            {TiffTag::PixelYDimension, quint32(height)}});
    const bool image = d->SetNumbers(TiffDirectory::Image, {{TiffTag::ImageWidth, quint32(width)},
                                                            {TiffTag::ImageLength, quint32(height)}});
    return photo || image;
}

QByteArray ExifBlock::JpegThumbnail() const
{
    if (!HasExif())
        return {};
    try {
        Exiv2::ExifThumbC thumb(d->Exif());
        // A thumbnail stored as uncompressed TIFF data is reported as none.
        if (thumb.mimeType() != std::string("image/jpeg"))
            return {};
        return exivcompat::ToByteArray(thumb.copy());
    } catch (const std::exception&) {
        return {};
    }
}

// Cuts the block where the old thumbnail starts and appends the new one, so only the length entry
// changes. In a block of 10000 bytes with offset 2000 and length 8000 the thumbnail ends the
// block; a new one of 5000 bytes sets the length to 5000 and leaves 7000 bytes, within the limit
// of 65527.
bool ExifBlock::SetJpegThumbnail(const QByteArray& jpeg)
{
    if (!HasExif() || !jpeg.startsWith("\xFF\xD8"))
        return false;
    const TiffStructure structure(d->tiff);
    const std::optional<qsizetype> directoryEnd = structure.DirectoryEnd(TiffDirectory::Thumbnail);
    const std::optional<qsizetype> offsetEntry = structure.Entry(TiffDirectory::Thumbnail, TiffTag::JpegOffset);
    const std::optional<qsizetype> lengthEntry = structure.Entry(TiffDirectory::Thumbnail, TiffTag::JpegLength);
    if (!directoryEnd || !offsetEntry || !lengthEntry)
        return false;
    // An offset before the directory's end is refused below, because cutting there would take off
    // part of the tables.
    const std::optional<quint32> offset = structure.Number(*offsetEntry);
    const std::optional<quint32> length = structure.Number(*lengthEntry);
    // Only a thumbnail that ends the block is replaced: a longer or shorter one moves nothing.
    if (!offset || !length || *offset < *directoryEnd || qsizetype(*offset) + *length != d->tiff.size()
        || size_t(*offset) + size_t(jpeg.size()) > MaxExifPayload)
        return false;
    const std::optional<TiffEdit> edit = structure.NumberEdit(*lengthEntry, quint32(jpeg.size()));
    if (!edit)
        return false;
    // No lookup may come between this and the append: it would decode the half-changed bytes and
    // clear the stale mark, and the new thumbnail would go unseen.
    d->Edit({*edit});
    d->tiff.truncate(*offset);
    d->tiff.append(jpeg);
    return true;
}

ExifBlock ReadExif(const QString& path)
{
    ExifBlock block;
    const TExifLayout layout = ExifLayoutOf(path);
    if (layout == TExifLayout::JpegMarkers) {
        if (const std::optional<QByteArray> head = ReadJpegHead(path))
            block.d->Decode(ExifPayload(*head));
    } else if (layout == TExifLayout::Exiv2Reader) {
        exivcompat::PrepareExiv2();
        try {
            exivcompat::ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            image->readMetadata();
            block.d->exif = image->exifData();
            block.d->present = !block.d->exif.empty();
        } catch (const std::exception&) {
            // Starts over, so nothing read before the failure stays in the block.
            block = ExifBlock();
        }
        const TMediaFormat* format = MediaFormatOf(path);
        // A second try for a HEIF file in which Exiv2 found no tags or failed. Unlike the first it
        // keeps the raw bytes, so this block can go into a JPEG.
        if (!block.HasExif() && format->Pixels == TPixelSource::Heif)
            block.d->Decode(ReadHeifExif(path));
    }
    return block;
}

ExifBlock ReadJpegExif(const QByteArray& jpeg)
{
    ExifBlock block;
    block.d->Decode(ExifPayload(jpeg));
    return block;
}

std::optional<QByteArray> JpegWithExif(const QByteArray& jpeg, const ExifBlock& exif)
{
    if (!exif.HasExif() || exif.d->tiff.isEmpty())
        return std::nullopt;
    // The raw bytes already hold every change made, so it does not matter here whether the decoded
    // tags are stale.
    return ReplaceExifPayload(jpeg, exif.d->tiff);
}

bool WriteJpegWithExif(const QString& path, const QByteArray& jpeg, const ExifBlock& exif)
{
    const std::optional<QByteArray> data = JpegWithExif(jpeg, exif);
    // Without a block to put in, the file at the path is left untouched.
    if (!data)
        return false;
    return WriteWholeFile(path, *data);
}
