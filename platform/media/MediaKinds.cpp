#include "platform/media/MediaKinds.h"

#include <algorithm>
#include <vector>

namespace {

using enum TMediaKind;
using enum TExifLayout;

constexpr bool Rotates = true;

// The pictures are the picture loader's registered formats, in its order (the picture mask
// lists them so). A format with no Qt reader on this system simply opens as no picture.
const TMediaFormat Formats[] = {
    {"bmp", Picture, "bmp", None, Rotates},
    {"ico", Picture, "ico", None, false},
    {"wmf", Picture, "wmf", None, Rotates},
    {"emf", Picture, "emf", None, false},
    {"jpg", Picture, "jpeg", JpegMarkers, Rotates},
    {"jpeg", Picture, "jpeg", JpegMarkers, Rotates},
    {"jpe", Picture, "jpeg", JpegMarkers, false},
    {"jfif", Picture, "jpeg", None, false},
    {"gif", Picture, "gif", None, Rotates},
    {"png", Picture, "png", None, false},
    {"rle", Picture, "bmp", None, false},
    {"dib", Picture, "bmp", None, false},
    {"win", Picture, "win", None, false},
    {"vst", Picture, "tga", None, false},
    {"vda", Picture, "tga", None, false},
    {"tga", Picture, "tga", None, Rotates},
    {"icb", Picture, "tga", None, false},
    {"tif", Picture, "tiff", TiffStructure, false},
    {"tiff", Picture, "tiff", TiffStructure, false},
    {"fax", Picture, "fax", None, false},
    {"eps", Picture, "eps", None, false},
    {"pcx", Picture, "pcx", None, Rotates},
    {"pcc", Picture, "pcx", None, false},
    {"scr", Picture, "scr", None, false},
    {"rpf", Picture, "rpf", None, false},
    {"rla", Picture, "rla", None, false},
    {"sgi", Picture, "sgi", None, false},
    {"rgba", Picture, "rgba", None, false},
    {"rgb", Picture, "rgb", None, false},
    {"bw", Picture, "bw", None, false},
    {"psd", Picture, "psd", None, false},
    {"pdd", Picture, "psd", None, false},
    {"ppm", Picture, "ppm", None, false},
    {"pgm", Picture, "pgm", None, false},
    {"pbm", Picture, "pbm", None, false},
    {"cel", Picture, "cel", None, false},
    {"pic", Picture, "pic", None, false},
    {"pcd", Picture, "pcd", None, false},
    {"cut", Picture, "cut", None, false},
    {"psp", Picture, "psp", None, false},

    {"cr2", Raw, nullptr, None, false},
    {"cr3", Raw, nullptr, None, false},
    {"nef", Raw, nullptr, TiffStructure, false},
    {"arw", Raw, nullptr, None, false},
    {"dng", Raw, nullptr, None, false},
    {"orf", Raw, nullptr, None, false},
    {"rw2", Raw, nullptr, None, false},
    {"raf", Raw, nullptr, None, false},

    {"xmp", Sidecar, nullptr, None, false},
    {"aae", Sidecar, nullptr, None, false},
    {"thm", Sidecar, nullptr, None, false},

    {"mov", Video, nullptr, None, false},
    {"mp4", Video, nullptr, None, false},
};

// The rows' order and the lookup's comparison must agree: both ignore case the same way.
template <class TOther>
int CompareExtension(const TMediaFormat* row, TOther other)
{
    return QLatin1String(row->Extension).compare(other, Qt::CaseInsensitive);
}

// The rows by extension, for a lookup in a few comparisons and without an allocation: the
// explorer and the tree ask for every file they show.
const std::vector<const TMediaFormat*>& ByExtension()
{
    static const std::vector<const TMediaFormat*> sorted = [] {
        std::vector<const TMediaFormat*> rows;
        for (const TMediaFormat& format : Formats)
            rows.push_back(&format);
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
    return it != rows.end() && CompareExtension(*it, extension) == 0 ? *it : nullptr;
}

QStringView FileExtension(QStringView path)
{
    const QStringView name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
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
    for (const TMediaFormat& format : Formats)
        if (format.Kind == kind)
            extensions.append(QLatin1String(format.Extension));
    return extensions;
}

bool IsCompanionKind(TMediaKind kind) { return kind == Raw || kind == Sidecar || kind == Video; }
