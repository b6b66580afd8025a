/*
 * Answers what a path is from the text of its name: the extension is cut out of the path and
 * looked up in one constant table, and the row found gives the kind, the EXIF layout and the pixel
 * source. The same rows are used in two orders: the table's own, which MediaFormats and
 * ExtensionsOf follow, and a sorted index of pointers into it, which serves the lookups. Questions
 * about a path go through MediaFormatOf, so an unknown or absent extension reaches them as a null
 * row, which each turns into its own negative answer.
 */
#include "platform/media/MediaKinds.h"

#include <algorithm>
#include <vector>

namespace {

using enum TMediaKind;
using enum TExifLayout;

// They name the bare true of the Rotatable and LeadsPair columns. A row that stops before the last
// column gets LeadsPair false from the struct's default.
constexpr bool Rotates = true, Leads = true;
// A using enum of TPixelSource would bring in a second None beside TExifLayout's, which the rows
// write bare; these aliases keep the two apart.
constexpr TPixelSource ByQt = TPixelSource::Qt, ByHeif = TPixelSource::Heif, ByRawPreview = TPixelSource::RawPreview,
                       ByVideoFrame = TPixelSource::VideoFrame, NoPixels = TPixelSource::None;

// The pictures are the picture loader's registered formats, in its order (the picture mask
// lists them so). A format with no Qt reader on this system simply opens as no picture.
const TMediaFormat Formats[] = {
    {"bmp", Picture, "bmp", None, Rotates, ByQt},
    {"ico", Picture, "ico", None, false, ByQt},
    {"wmf", Picture, "wmf", None, Rotates, ByQt},
    {"emf", Picture, "emf", None, false, ByQt},
    {"jpg", Picture, "jpeg", JpegMarkers, Rotates, ByQt, Leads},
    {"jpeg", Picture, "jpeg", JpegMarkers, Rotates, ByQt, Leads},
    {"jpe", Picture, "jpeg", JpegMarkers, false, ByQt},
    {"jfif", Picture, "jpeg", None, false, ByQt},
    {"gif", Picture, "gif", None, Rotates, ByQt},
    {"png", Picture, "png", None, false, ByQt},
    {"rle", Picture, "bmp", None, false, ByQt},
    {"dib", Picture, "bmp", None, false, ByQt},
    {"win", Picture, "win", None, false, ByQt},
    {"vst", Picture, "tga", None, false, ByQt},
    {"vda", Picture, "tga", None, false, ByQt},
    {"tga", Picture, "tga", None, Rotates, ByQt},
    {"icb", Picture, "tga", None, false, ByQt},
    {"tif", Picture, "tiff", Exiv2Reader, false, ByQt},
    {"tiff", Picture, "tiff", Exiv2Reader, false, ByQt},
    {"fax", Picture, "fax", None, false, ByQt},
    {"eps", Picture, "eps", None, false, ByQt},
    {"pcx", Picture, "pcx", None, Rotates, ByQt},
    {"pcc", Picture, "pcx", None, false, ByQt},
    {"scr", Picture, "scr", None, false, ByQt},
    {"rpf", Picture, "rpf", None, false, ByQt},
    {"rla", Picture, "rla", None, false, ByQt},
    {"sgi", Picture, "sgi", None, false, ByQt},
    {"rgba", Picture, "rgba", None, false, ByQt},
    {"rgb", Picture, "rgb", None, false, ByQt},
    {"bw", Picture, "bw", None, false, ByQt},
    {"psd", Picture, "psd", None, false, ByQt},
    {"pdd", Picture, "psd", None, false, ByQt},
    {"ppm", Picture, "ppm", None, false, ByQt},
    {"pgm", Picture, "pgm", None, false, ByQt},
    {"pbm", Picture, "pbm", None, false, ByQt},
    {"cel", Picture, "cel", None, false, ByQt},
    {"pic", Picture, "pic", None, false, ByQt},
    {"pcd", Picture, "pcd", None, false, ByQt},
    {"cut", Picture, "cut", None, false, ByQt},
    {"psp", Picture, "psp", None, false, ByQt},

    // The photos of today's phones and cameras that Qt does not read.
    {"heic", Picture, nullptr, Exiv2Reader, false, ByHeif, Leads},
    {"heif", Picture, nullptr, Exiv2Reader, false, ByHeif, Leads},
    {"hif", Picture, nullptr, Exiv2Reader, false, ByHeif, Leads},
    {"avif", Picture, nullptr, Exiv2Reader, false, ByHeif},
    {"webp", Picture, "webp", Exiv2Reader, false, ByQt},
    {"jxl", Picture, nullptr, Exiv2Reader, false, NoPixels},

    // Raw files: their metadata through Exiv2's readers, their pictures the previews they hold.
    {"cr2", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"cr3", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"crw", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"nef", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"nrw", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"arw", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"srf", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"sr2", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"dng", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"orf", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"rw2", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"raf", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"pef", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"srw", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"x3f", Raw, nullptr, None, false, NoPixels},
    {"3fr", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"iiq", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"erf", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"mrw", Raw, nullptr, Exiv2Reader, false, ByRawPreview},
    {"rwl", Raw, nullptr, Exiv2Reader, false, ByRawPreview},

    {"xmp", Sidecar, nullptr, None, false, NoPixels},
    {"aae", Sidecar, nullptr, None, false, NoPixels},
    {"thm", Sidecar, nullptr, None, false, NoPixels},

    {"mp4", Video, nullptr, Container, false, ByVideoFrame},
    {"mov", Video, nullptr, Container, false, ByVideoFrame},
    {"m4v", Video, nullptr, Container, false, ByVideoFrame},
    {"3gp", Video, nullptr, Container, false, ByVideoFrame},
    {"mts", Video, nullptr, Container, false, ByVideoFrame},
    {"m2ts", Video, nullptr, Container, false, ByVideoFrame},
    {"avi", Video, nullptr, Container, false, ByVideoFrame},
    {"mkv", Video, nullptr, Container, false, ByVideoFrame},
};

// The rows' order and the lookup's comparison must agree: both ignore case the same way.
template <class TOther>
int CompareExtension(const TMediaFormat* row, TOther other)
{
    // Negative when the row's extension sorts first, zero on a match. TOther is a Latin-1 string
    // while sorting and a UTF-16 view while looking up, so the caller's extension is compared in
    // place, without a lower-case copy.
    return QLatin1String(row->Extension).compare(other, Qt::CaseInsensitive);
}

// The rows by extension, for a lookup in a few comparisons and without an allocation: the
// explorer and the tree ask for every file they show.
const std::vector<const TMediaFormat*>& ByExtension()
{
    // Built on the first call, and once only even if several threads arrive together, as the
    // language guarantees for a local static.
    static const std::vector<const TMediaFormat*> sorted = [] {
        std::vector<const TMediaFormat*> rows;
        // The reference matters: the index keeps the address of each row, and the address of a
        // loop copy would dangle. The rows are static, so these pointers stay good when lookups
        // hand them to callers.
        for (const TMediaFormat& format : Formats)
            rows.push_back(&format);
        // std::sort gives no order among equal elements, so an extension listed in two rows would
        // leave it open which of them a lookup finds.
        std::sort(rows.begin(), rows.end(), [](const TMediaFormat* a, const TMediaFormat* b) {
            return CompareExtension(a, QLatin1String(b->Extension)) < 0;
        });
        return rows;
    }();
    return sorted;
}

} // namespace

std::span<const TMediaFormat> MediaFormats() { return Formats; }

const TMediaFormat* FindMediaFormat(QStringView extension)
{
    const std::vector<const TMediaFormat*>& rows = ByExtension();
    const auto it = std::lower_bound(rows.begin(), rows.end(), extension, [](const TMediaFormat* row, QStringView wanted) {
        return CompareExtension(row, wanted) < 0;
    });
    // lower_bound gives the first row that does not sort before the wanted extension, which need
    // not be a match: "jpf" lands on "jpg" and is turned down by the comparison. "zzz" sorts after
    // the last row and gives end(), so that test must come before the dereference.
    return it != rows.end() && CompareExtension(*it, extension) == 0 ? *it : nullptr;
}

QStringView FileExtension(QStringView path)
{
    // Cutting down to the name first keeps a folder's dot from counting: "a.b/photo" has no
    // extension. Without a slash lastIndexOf gives -1, and the whole path is the name. Only "/"
    // separates folders here.
    const QStringView name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The letter case is kept, and a name that ends in a dot gives an empty view just as one
    // without a dot does. The view points into the caller's characters, so it must not outlive
    // them.
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

const TMediaFormat* MediaFormatOf(QStringView path)
{
    const QStringView extension = FileExtension(path);
    return extension.isEmpty() ? nullptr : FindMediaFormat(extension);
}

bool IsMediaKind(QStringView path, TMediaKind kind)
{
    const TMediaFormat* format = MediaFormatOf(path);
    return format && format->Kind == kind;
}

TExifLayout ExifLayoutOf(QStringView path)
{
    const TMediaFormat* format = MediaFormatOf(path);
    return format ? format->Exif : TExifLayout::None;
}

QStringList ExtensionsOf(TMediaKind kind)
{
    QStringList extensions;
    // This walks the table, not the sorted index, to keep the promised order: Sidecar gives xmp,
    // aae, thm, where the index would give aae, thm, xmp.
    for (const TMediaFormat& format : Formats)
        if (format.Kind == kind)
            extensions.append(QLatin1String(format.Extension));
    return extensions;
}

bool IsPhotoKind(TMediaKind kind) { return kind == Picture || kind == Raw || kind == Video; }

bool IsPhotoFile(QStringView path)
{
    const TMediaFormat* format = MediaFormatOf(path);
    return format && IsPhotoKind(format->Kind);
}

// Raw and Video are photo kinds too, so the kind alone does not settle whether such a file is an
// item or a companion; TFolderPairs decides that from the names beside it.
bool IsCompanionKind(TMediaKind kind) { return kind == Raw || kind == Sidecar || kind == Video; }

TNeverRewritten NeverRewrittenOf(QStringView path)
{
    const TMediaFormat* format = MediaFormatOf(path);
    // An unknown extension also answers No, so No does not tell that the table has a row for the
    // file.
    if (!format)
        return TNeverRewritten::No;
    if (format->Kind == Raw)
        return TNeverRewritten::Raw;
    if (format->Kind == Video)
        return TNeverRewritten::Video;
    // The HEIF family is told by its pixel source, because its rows are of kind Picture like any
    // other: "heic" gives Heif, while "jxl", a picture without a pixel reader, gives No. A new row
    // read by libheif joins the family without a change here.
    return format->Pixels == TPixelSource::Heif ? TNeverRewritten::Heif : TNeverRewritten::No;
}
