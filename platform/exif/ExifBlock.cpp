#include "platform/exif/ExifBlock.h"

#include "platform/exif/Exiv2Compat.h"
#include "platform/exif/ExifTagNames.h"
#include "platform/exif/JpegSegments.h"
#include "platform/picture/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const char* const OrientationKey = "Exif.Image.Orientation";
const char* const ThumbnailOrientationKey = "Exif.Thumbnail.Orientation";
// Largest TIFF structure that fits an APP1 segment after its "Exif\0\0" header.
constexpr size_t MaxExifPayload = 0xFFFF - 2 - 6;

bool IsTiffName(const QString& suffix)
{
    return suffix == u"tif" || suffix == u"tiff" || suffix == u"nef";
}

QString NameOf(const Exiv2::Exifdatum& datum)
{
    return ExifTagName(datum.groupName(), datum.tag(), datum.tagName());
}

QString TextOf(std::string text)
{
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return QString::fromStdString(text);
}

// Sets a present tag from text, so it keeps its type (SHORT or LONG).
void SetNumber(Exiv2::ExifData& exif, const char* key, int value, bool addWhenAbsent)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it != exif.end())
        it->setValue(std::to_string(value));
    else if (addWhenAbsent)
        exif[key] = uint32_t(value);
}

// A file Exiv2 cannot read just has no block: its complaints would only be noise on stderr.
void SilenceExiv2()
{
    static const bool silenced = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    Q_UNUSED(silenced);
}

}  // namespace

struct ExifBlock::Data {
    bool present = false;
    Exiv2::ExifData exif;
    // The block as read, so unchanged parts are written back in place.
    QByteArray tiff;
    Exiv2::ByteOrder byteOrder = Exiv2::littleEndian;
    // Each datum's name and group rank, worked out once per block for the lookups.
    struct Entry { QString name; int rank; };
    mutable std::vector<Entry> entries;

    const std::vector<Entry>& Entries() const
    {
        if (entries.empty() && !exif.empty()) {
            entries.reserve(size_t(exif.count()));
            for (const Exiv2::Exifdatum& datum : exif)
                entries.push_back({NameOf(datum), ExifGroupRank(datum.groupName())});
        }
        return entries;
    }

    void Changed() { entries.clear(); }

    // The datum named Name that comes first in the tag list.
    Exiv2::ExifData::const_iterator Find(const QString& name) const
    {
        auto best = exif.end();
        int bestRank = 0;
        auto it = exif.begin();
        for (const Entry& entry : Entries()) {
            if (entry.name == name && (best == exif.end() || entry.rank < bestRank)) {
                best = it;
                bestRank = entry.rank;
            }
            ++it;
        }
        return best;
    }

    void Decode(QByteArrayView tiffData)
    {
        if (tiffData.isEmpty())
            return;
        SilenceExiv2();
        try {
            byteOrder = Exiv2::ExifParser::decode(
                exif, reinterpret_cast<const Exiv2::byte*>(tiffData.data()), tiffData.size());
        } catch (const std::exception&) {  // exivcompat::Error and allocation failures alike
            byteOrder = Exiv2::invalidByteOrder;
        }
        if (byteOrder == Exiv2::invalidByteOrder) {
            *this = Data();
            return;
        }
        present = true;
        tiff = tiffData.toByteArray();
    }
};

ExifBlock::ExifBlock() : d(std::make_unique<Data>()) {}
ExifBlock::ExifBlock(const ExifBlock& other) : d(std::make_unique<Data>(*other.d)) {}
ExifBlock& ExifBlock::operator=(const ExifBlock& other)
{
    *d = *other.d;
    return *this;
}
ExifBlock::ExifBlock(ExifBlock&&) noexcept = default;
ExifBlock& ExifBlock::operator=(ExifBlock&&) noexcept = default;
ExifBlock::~ExifBlock() = default;

bool ExifBlock::HasExif() const { return d && d->present; }

QList<ExifTag> ExifBlock::Tags() const
{
    QList<ExifTag> tags;
    if (!HasExif())
        return tags;
    struct Entry { int rank; quint16 tag; const Exiv2::Exifdatum* datum; QString name; };
    std::vector<Entry> entries;
    auto names = d->Entries().cbegin();
    for (const Exiv2::Exifdatum& datum : d->exif)
        entries.push_back({names->rank, datum.tag(), &datum, names++->name});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.tag < b.tag;
    });
    for (const Entry& e : entries) {
        QString text;
        try {
            text = TextOf(e.datum->print(&d->exif));
        } catch (const std::exception&) {
            text = TextOf(e.datum->toString());
        }
        tags.append({e.name, text});
    }
    return tags;
}

bool ExifBlock::Has(const QString& name) const { return HasExif() && d->Find(name) != d->exif.end(); }

QString ExifBlock::Value(const QString& name) const
{
    if (!HasExif())
        return {};
    const auto it = d->Find(name);
    return it == d->exif.end() ? QString() : TextOf(it->toString());
}

int ExifBlock::Orientation() const
{
    if (!HasExif())
        return 0;
    const auto it = d->exif.findKey(Exiv2::ExifKey(OrientationKey));
    return it == d->exif.end() || it->count() == 0 ? 0 : int(exivcompat::ToInteger(*it));
}

void ExifBlock::SetOrientation(int orientation)
{
    d->Changed();
    SetNumber(d->exif, OrientationKey, orientation, true);
    SetNumber(d->exif, ThumbnailOrientationKey, orientation, false);
    d->present = true;
}

void ExifBlock::SetPixelDimensions(int width, int height)
{
    d->Changed();
    SetNumber(d->exif, "Exif.Photo.PixelXDimension", width, true);
    SetNumber(d->exif, "Exif.Photo.PixelYDimension", height, true);
    SetNumber(d->exif, "Exif.Image.ImageWidth", width, false);
    SetNumber(d->exif, "Exif.Image.ImageLength", height, false);
    d->present = true;
}

QByteArray ExifBlock::JpegThumbnail() const
{
    if (!HasExif())
        return {};
    try {
        Exiv2::ExifThumbC thumb(d->exif);
        if (thumb.mimeType() != std::string("image/jpeg"))
            return {};
        const Exiv2::DataBuf data = thumb.copy();
        return QByteArray(reinterpret_cast<const char*>(exivcompat::BufferData(data)),
                          qsizetype(exivcompat::BufferSize(data)));
    } catch (const std::exception&) {
        return {};
    }
}

void ExifBlock::SetJpegThumbnail(const QByteArray& jpeg)
{
    d->Changed();
    Exiv2::ExifThumb(d->exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                                jpeg.size());
    d->present = true;
}

bool HasJpegExifName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"jpg" || suffix == u"jpeg" || suffix == u"jpe";
}

bool HasExifFileName(const QString& path)
{
    return HasJpegExifName(path) || IsTiffName(QFileInfo(path).suffix().toLower());
}

ExifBlock ReadExif(const QString& path)
{
    ExifBlock block;
    if (HasJpegExifName(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            block.d->Decode(ExifPayload(ReadJpegHead(file)));
    } else if (IsTiffName(QFileInfo(path).suffix().toLower())) {
        SilenceExiv2();
        try {
            exivcompat::ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            image->readMetadata();
            block.d->exif = image->exifData();
            block.d->byteOrder = image->byteOrder();
            block.d->present = !block.d->exif.empty();
        } catch (const std::exception&) {
            block = ExifBlock();
        }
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
    if (!exif.HasExif())
        return std::nullopt;
    const ExifBlock::Data& d = *exif.d;
    QByteArray tiff = d.tiff;  // encode may rewrite its base in place
    Exiv2::ExifData tags = d.exif;  // and may drop tags that do not fit
    try {
        Exiv2::Blob blob;
        const auto method = Exiv2::ExifParser::encode(
            blob, reinterpret_cast<Exiv2::byte*>(tiff.isEmpty() ? nullptr : tiff.data()),
            uint32_t(tiff.size()), d.byteOrder, tags);
        if (method == Exiv2::wmIntrusive)
            tiff = QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (tiff.isEmpty() || size_t(tiff.size()) > MaxExifPayload)
        return std::nullopt;
    return ReplaceExifPayload(jpeg, tiff);
}

bool WriteJpegWithExif(const QString& path, const QByteArray& jpeg, const ExifBlock& exif)
{
    const std::optional<QByteArray> data = JpegWithExif(jpeg, exif);
    if (!data)
        return false;
    return WriteWholeFile(path, *data);
}
