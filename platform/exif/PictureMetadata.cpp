/*
 * Copies the metadata of an original picture into a newly written one, entirely in memory through
 * Exiv2. The source is read first, and if that fails or yields nothing, the new picture is
 * returned as it came. Otherwise its EXIF data is adjusted to the new pixels, set on the new
 * picture with the rest, and the finished file is read back from Exiv2's buffer. Failures from
 * then on give no result rather than a picture lacking its metadata.
 */
#include "platform/exif/PictureMetadata.h"

#include "platform/exif/Exiv2Compat.h"

namespace {

void SetWherePresent(Exiv2::ExifData& exif, const char* key, uint32_t value)
{
    // Looked up with findKey because indexing by key would add a missing tag.
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it != exif.end())
        it->setValue(std::to_string(value));  // from text, so the tag keeps its type
}

exivcompat::ImagePtr OpenInMemory(const QByteArray& data)
{
    return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data.constData()), data.size());
}

}  // namespace

bool KeepsMetadataOnTurn(const QByteArray& format) { return format == "tiff"; }

std::optional<QByteArray> WithMetadataOf(const QByteArray& source, const QByteArray& picture, QSize size)
{
    exivcompat::SilenceExiv2();
    exivcompat::ImagePtr original;
    try {
        original = OpenInMemory(source);
        original->readMetadata();
    } catch (const std::exception&) {
        return picture;  // nothing that can be carried over
    }
    if (original->exifData().empty() && original->iptcData().empty() && original->xmpData().empty()
        && !original->iccProfileDefined())
        return picture;
    try {
        exivcompat::ImagePtr written = OpenInMemory(picture);
        written->readMetadata();
        Exiv2::ExifData exif = original->exifData();
        // The pixels are already turned; with the old orientation kept, a viewer would turn them
        // again.
        SetWherePresent(exif, "Exif.Image.Orientation", 1);
        SetWherePresent(exif, "Exif.Photo.PixelXDimension", uint32_t(size.width()));
        SetWherePresent(exif, "Exif.Photo.PixelYDimension", uint32_t(size.height()));
        written->setExifData(exif);
        written->setIptcData(original->iptcData());
        written->setXmpData(original->xmpData());
        if (original->iccProfileDefined()) {
            const Exiv2::DataBuf& icc = exivcompat::IccProfile(*original);
            exivcompat::SetIccProfile(*written, Exiv2::DataBuf(exivcompat::BufferData(icc), exivcompat::BufferSize(icc)));
        }
        written->writeMetadata();

        Exiv2::BasicIo& io = written->io();
        if (io.open() != 0)
            return std::nullopt;
        const QByteArray result = exivcompat::ToByteArray(io.read(io.size()));
        // A short read must not pass for a complete file, since the caller gets these bytes as the
        // whole picture.
        const bool whole = result.size() == qsizetype(io.size());
        io.close();
        return whole ? std::optional(result) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
