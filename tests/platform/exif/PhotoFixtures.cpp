/*
 * Builds the pictures and metadata that the tests read, in memory or on disk. Tags come in two
 * ways: WritePhoto lets Exiv2 store them in a finished file, while MakeCameraExif and MakeTiff lay
 * out every byte through TiffWriter. Offsets in such a layout count from the TIFF header, so sizes
 * are worked out first, then places, then the final bytes. WithCameraExif wraps the result into a
 * JPEG segment. Failures are reported through GoogleTest, so the helpers are meant to run inside a
 * test.
 */
#include "tests/platform/exif/PhotoFixtures.h"

#include "platform/exif/Exiv2Compat.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <map>

namespace {

// Exiv2 and giflib are given narrow strings here, so the path is put into the encoding Qt uses for
// file names.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

using exivcompat::ImagePtr;

}  // namespace

// Red and green on top, white and blue below: four different corners, so every rotation or
// mirroring can be told from the others. With an odd size the right and lower parts get the extra
// pixel; a width of 5 splits into 2 and 3.
QImage QuadrantImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const int midX = width / 2, midY = height / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QRgb c;
            if (y < midY) c = x < midX ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
            else c = x < midX ? qRgb(255, 255, 255) : qRgb(0, 0, 255);
            image.setPixel(x, y, c);
        }
    return image;
}

QByteArray MakeJpeg(const QImage& source, JpegSampling sampling, int quality)
{
    // On a little-endian machine RGB32 lies in memory as blue, green, red and a filler byte, which
    // is the BGRX layout named in the call below.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    tjhandle handle = tjInitCompress();
    // With a null buffer TurboJPEG allocates the output itself. It therefore has to be released
    // with tjFree, after the bytes have been copied into the QByteArray.
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle, image.constBits(), image.width(), int(image.bytesPerLine()),
                                   image.height(), TJPF_BGRX, &output, &size,
                                   sampling == JpegSampling::S420 ? TJSAMP_420 : TJSAMP_444, quality, 0);
    QByteArray jpeg;
    if (status == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(output), qsizetype(size));
    tjFree(output);
    tjDestroy(handle);
    // Checked only after the buffer and handle are released, so a failure leaks nothing. The
    // caller then gets an empty array.
    EXPECT_EQ(status, 0) << "TurboJPEG could not encode the fixture";
    return jpeg;
}

// Qt writes BMP rows from the bottom up, so this reverses the rows and negates the height, which
// is how BMP marks top-down order. A claimedHeight other than 0 goes into the header in place of
// the true one, without adding or removing pixel rows.
QByteArray TopDownBmp(const QImage& image, int claimedHeight)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // Reads a little-endian header field from the current bytes: 10 holds the start of the pixels,
    // 18 the width, 22 the height. The bit depth at 28 has only 16 bits and is read separately.
    const auto number = [&](int offset) { return qFromLittleEndian<qint32>(bmp.constData() + offset); };
    const int pixels = number(10), width = number(18), height = number(22);
    const int bits = qFromLittleEndian<quint16>(bmp.constData() + 28);
    // Rows are padded to four bytes. Three pixels of 24 bits make 72 bits, and (72 + 31) / 32 * 4
    // gives 12 bytes instead of 9.
    const int stride = (width * bits + 31) / 32 * 4;
    // A copy of all rows, because the loop overwrites them in place and would otherwise read rows
    // it has already replaced.
    QByteArray rows = bmp.mid(pixels, qsizetype(stride) * height);
    for (int row = 0; row < height; ++row)
        bmp.replace(pixels + row * stride, stride, rows.mid(qsizetype(height - 1 - row) * stride, stride));
    qToLittleEndian<qint32>(-(claimedHeight ? claimedHeight : height), bmp.data() + 22);
    return bmp;
}

// Changes only the size in the frame header; the compressed data still describes 16x16 pixels.
// Both values are cut to 16 bits, so 65535 is the largest that can be claimed.
QByteArray JpegClaimingSize(int width, int height)
{
    QByteArray jpeg = MakeJpeg(QuadrantImage(16, 16));
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");  // TurboJPEG writes a baseline frame
    EXPECT_GT(sof, 0);
    // After the marker (2 bytes), the length (2) and the precision (1) comes the height at +5, and
    // only then the width at +7. JPEG numbers are big-endian.
    qToBigEndian(quint16(height), jpeg.data() + sof + 5);
    qToBigEndian(quint16(width), jpeg.data() + sof + 7);
    return jpeg;
}

// Writes the bytes first and then has Exiv2 open the file by its path and add the metadata. A
// failed open ends only this function; the calling test goes on.
void WritePhoto(const QString& path, const QByteArray& jpeg, const PhotoMetadata& metadata)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(jpeg);
    file.close();
    // With nothing to add, the file keeps exactly the bytes that were passed in. The bigEndian
    // flag alone does not count, as it has no effect without tags.
    if (metadata.exif.empty() && metadata.thumbnail.isEmpty() && metadata.xmpPacket.empty()
        && metadata.iccProfile.isEmpty() && metadata.comment.empty() && metadata.iptc.empty())
        return;
    ImagePtr image = Exiv2::ImageFactory::open(LocalPath(path));
    // Reading first brings in the tags the file already has. Without it writeMetadata would store
    // only the new ones, and a TIFF's existing tags would be missing from the set below.
    image->readMetadata();
    if (metadata.bigEndian)
        image->setByteOrder(Exiv2::bigEndian);
    Exiv2::ExifData exif = image->exifData();
    // Exiv2 turns the text into the type that belongs to the key. Setting a key twice replaces the
    // earlier value, so the last one wins.
    for (const auto& [key, value] : metadata.exif)
        exif[key] = value;
    // The thumbnail is set in the local copy of the tags, so this has to come before setExifData
    // hands that copy to the image.
    if (!metadata.thumbnail.isEmpty())
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(metadata.thumbnail.constData()), metadata.thumbnail.size());
    image->setExifData(exif);
    if (!metadata.xmpPacket.empty()) {
        image->setXmpPacket(metadata.xmpPacket);
        // Makes Exiv2 store the packet text as given instead of writing it anew from the parsed
        // properties.
        image->writeXmpFromPacket(true);
    }
    if (!metadata.iccProfile.isEmpty()) {
        exivcompat::SetIccProfile(*image, Exiv2::DataBuf(reinterpret_cast<const Exiv2::byte*>(metadata.iccProfile.constData()),
                                             metadata.iccProfile.size()));
    }
    if (!metadata.comment.empty())
        image->setComment(metadata.comment);
    if (!metadata.iptc.empty()) {
        Exiv2::IptcData iptc;
        // As with EXIF, a repeated key overwrites its first value, so repeatable datasets cannot
        // be given several values this way.
        for (const auto& [key, value] : metadata.iptc)
            iptc[key] = value;
        image->setIptcData(iptc);
    }
    // Up to here everything was set in memory only; this call puts it into the file.
    image->writeMetadata();
}

ReadBack ReadPhotoMetadata(const QString& path)
{
    ReadBack back;
    ImagePtr image = Exiv2::ImageFactory::open(LocalPath(path));
    image->readMetadata();
    // The map sorts the EXIF tags by key, so comparisons do not depend on their order in the file.
    // If a key occurs twice, the later value stays. IPTC datasets below keep file order and
    // repeats.
    std::map<std::string, std::string> sorted;
    for (const Exiv2::Exifdatum& datum : image->exifData())
        sorted[datum.key()] = datum.toString();
    back.exif.assign(sorted.begin(), sorted.end());
    back.xmpPacket = image->xmpPacket();
    if (image->iccProfileDefined())
        back.iccProfile = exivcompat::ToByteArray(exivcompat::IccProfile(*image));
    back.comment = image->comment();
    for (const Exiv2::Iptcdatum& datum : image->iptcData())
        back.iptc.emplace_back(datum.key(), datum.toString());
    return back;
}

namespace {

// One directory entry: its value already in the block's byte order.
struct Field {
    quint16 tag;
    quint16 type;
    // Counts values, not bytes: two rationals have count 2 and 16 bytes of value.
    quint32 count;
    QByteArray value;
};

// Turns numbers and fields into TIFF bytes in one byte order. It keeps no position of its own, so
// callers must pass the offset at which a directory will lie and then really put it there.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : m_big(bigEndian) {}

    QByteArray U16(quint16 v) const { return m_big ? Bytes(qToBigEndian(v)) : Bytes(qToLittleEndian(v)); }
    QByteArray U32(quint32 v) const { return m_big ? Bytes(qToBigEndian(v)) : Bytes(qToLittleEndian(v)); }
    QByteArray Header(quint32 firstDirectory) const
    {
        return QByteArray(m_big ? "MM" : "II") + U16(42) + U32(firstDirectory);
    }

    // With asLong the same values are stored as four-byte LONGs. The count stays the number of
    // values; only the type and the byte size change.
    Field Short(quint16 tag, std::initializer_list<quint16> values, bool asLong = false) const
    {
        QByteArray bytes;
        for (quint16 v : values)
            bytes += asLong ? U32(v) : U16(v);
        return {tag, quint16(asLong ? 4 : 3), quint32(values.size()), bytes};
    }
    Field Long(quint16 tag, quint32 value) const { return {tag, 4, 1, U32(value)}; }
    Field Ascii(quint16 tag, const QByteArray& text) const
    {
        // The count includes the closing zero byte, as TIFF asks: "Canon" has count 6.
        return {tag, 2, quint32(text.size() + 1), text + '\0'};
    }
    Field Rational(quint16 tag, std::initializer_list<std::pair<quint32, quint32>> values) const
    {
        QByteArray bytes;
        for (const auto& [n, d] : values)
            bytes += U32(n) + U32(d);
        return {tag, 5, quint32(values.size()), bytes};
    }
    static Field Undefined(quint16 tag, const QByteArray& bytes) { return {tag, 7, quint32(bytes.size()), bytes}; }

    // Gives the length of what Directory returns for the same fields, so both must follow the same
    // rules. A single field of three SHORTs takes 2 + 12 + 4 bytes plus 6 for its values, 24 in
    // all; a value of 5 bytes counts as 6.
    static qsizetype Size(const QList<Field>& fields)
    {
        qsizetype size = 2 + 12 * fields.size() + 4;
        for (const Field& f : fields)
            if (f.value.size() > 4)
                size += f.value.size() + f.value.size() % 2;
        return size;
    }

    // The directory placed at At (offsets count from where At counts from), with its values
    // after it; Positions receives where each tag's value lies.
    QByteArray Directory(QList<Field> fields, quint32 at, quint32 next, QHash<quint16, qsizetype>* positions = nullptr) const
    {
        // TIFF wants entries in ascending tag order. Sorting this by-value copy lets callers list
        // and append fields in any order.
        std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
        QByteArray entries = U16(quint16(fields.size())), values;
        // Values start behind the count, the entries and the link to the next directory. With two
        // entries at offset 8 that is 8 + 2 + 24 + 4 = 38.
        qsizetype valuesAt = at + 2 + 12 * fields.size() + 4;
        for (const Field& f : fields) {
            entries += U16(f.tag) + U16(f.type) + U32(f.count);
            // Tag, type and count have just been added, so this is the entry's four-byte value
            // cell: for the first entry of a directory at 8, it is 8 + 2 + 8 = 18.
            qsizetype position = at + entries.size();
            if (f.value.size() <= 4) {
                entries += f.value + QByteArray(4 - f.value.size(), '\0');
            } else {
                // A value over four bytes goes behind the directory and the cell holds its offset.
                // If values start at 38 and the first has 5 bytes, it is padded to 6 and the next
                // lies at 44, so offsets stay even whenever the directory's own is.
                position = valuesAt + values.size();
                entries += U32(quint32(position));
                values += f.value;
                if (values.size() % 2)
                    values += '\0';
            }
            if (positions)
                positions->insert(f.tag, position);
        }
        return entries + U32(next) + values;
    }

private:
    // Copies the number as it lies in memory, so it must already have been converted to the wanted
    // byte order.
    template <typename T> static QByteArray Bytes(T v) { return QByteArray(reinterpret_cast<const char*>(&v), sizeof v); }
    bool m_big;
};

// The Canon form is a bare directory whose offsets count from the outer TIFF header, so it depends
// on at. The other form brings its own TIFF header after 10 bytes and counts from there, so its
// directory is always at 8. The size is the same for any at, which MakeCameraExif relies on.
QByteArray MakerNote(const TiffWriter& w, MakerNoteStyle style, quint32 at)
{
    if (style == MakerNoteStyle::Canon)
        return w.Directory({w.Short(0x0001, {92, 2, 0, 4, 0, 0, 0, 3, 1, 0}),
                            w.Ascii(0x0006, "Canon EOS 5D JPEG"), w.Ascii(0x0007, "Firmware 1.1.1"),
                            w.Long(0x000C, 1234567), w.Ascii(0x0095, "EF24-105mm f/4L IS USM")},
                           at, 0);
    const QByteArray header = QByteArray("Nikon\0\x02\x10\0\0", 10) + w.Header(8);
    return header
        + w.Directory({TiffWriter::Undefined(0x0001, "0210"), w.Short(0x0002, {0, 200}), w.Ascii(0x0004, "FINE  "),
                       w.Ascii(0x0005, "AUTO        "), {0x0083, 1, 1, QByteArray(1, '\x06')},
                       w.Rational(0x0084, {{180, 10}, {700, 10}, {35, 10}, {45, 10}})},
                      8, 0);
}

}  // namespace

// Lays out a whole camera-like TIFF block: main directory, EXIF directory with maker note and, if
// a thumbnail is given, a thumbnail directory. The field lists are lambdas over offsets, called
// with 0 to measure them and again with the real places.
CameraExif MakeCameraExif(const CameraExifOptions& o)
{
    const TiffWriter w(o.bigEndian);
    const bool canon = o.makerNote == MakerNoteStyle::Canon;
    const bool hasThumbnail = !o.thumbnail.isEmpty();
    auto mainFields = [&](quint32 exifAt) {
        QList<Field> fields = {
            w.Ascii(0x010F, canon ? "Canon" : "NIKON CORPORATION"), w.Ascii(0x0110, canon ? "Canon EOS 5D" : "NIKON D70"),
            w.Short(0x0112, {quint16(o.orientation)}), w.Rational(0x011A, {{180, 1}}), w.Rational(0x011B, {{180, 1}}),
            w.Short(0x0128, {2}), w.Ascii(0x0132, "2005:12:25 14:30:00"), w.Short(0x0213, {2}),
            w.Ascii(0x8298, "Marrowby"), w.Long(0x8769, exifAt),
            // Uncommon ones: a rating, PrintIM data, a vendor's private tag.
            w.Short(0x4746, {4}), TiffWriter::Undefined(0xC4A5, QByteArray("PrintIM\x00" "0300\0\0\0\0", 16)),
            w.Ascii(0xFE55, "private vendor text")};
        // The sizes pass through quint16 even when they are stored as LONG, so values above 65535
        // would wrap in either form.
        if (o.imageSizeInMainIfd)
            fields += {w.Short(0x0100, {quint16(o.width)}, o.dimensionsAsLong),
                       w.Short(0x0101, {quint16(o.height)}, o.dimensionsAsLong)};
        return fields;
    };
    auto exifFields = [&](const QByteArray& makerNote) {
        return QList<Field>{w.Rational(0x829A, {{1, 125}}), w.Rational(0x829D, {{56, 10}}),
                            TiffWriter::Undefined(0x9000, "0221"), w.Ascii(0x9003, "2005:12:25 14:30:00"),
                            w.Ascii(0x9004, "2005:12:25 14:30:00"), TiffWriter::Undefined(0x927C, makerNote),
                            w.Short(0xA001, {1}), w.Short(0xA002, {quint16(o.width)}, o.dimensionsAsLong),
                            w.Short(0xA003, {quint16(o.height)}, o.dimensionsAsLong)};
    };
    auto thumbnailFields = [&](quint32 thumbnailAt) {
        return QList<Field>{w.Short(0x0103, {6}), w.Rational(0x011A, {{72, 1}}), w.Rational(0x011B, {{72, 1}}),
                            w.Short(0x0128, {2}), w.Long(0x0201, thumbnailAt), w.Long(0x0202, quint32(o.thumbnail.size()))};
    };

    // Sizes first (they do not depend on offsets), then the places, then the bytes.
    const qsizetype mainAt = 8, mainSize = TiffWriter::Size(mainFields(0));
    const qsizetype exifSize = TiffWriter::Size(exifFields(MakerNote(w, o.makerNote, 0)));
    const qsizetype ifd1Size = hasThumbnail ? TiffWriter::Size(thumbnailFields(0)) : 0;
    qsizetype exifAt, ifd1At, thumbnailAt;
    // Either main, EXIF, thumbnail directory, thumbnail, or main, thumbnail directory, thumbnail,
    // EXIF. Without a thumbnail its directory has size 0 and the first order is used.
    if (o.thumbnailLast || !hasThumbnail) {
        exifAt = mainAt + mainSize;
        ifd1At = exifAt + exifSize;
        thumbnailAt = ifd1At + ifd1Size;
    } else {
        ifd1At = mainAt + mainSize;
        thumbnailAt = ifd1At + ifd1Size;
        // Rounds up to an even offset: behind a thumbnail of 501 bytes the EXIF directory starts
        // 502 bytes further on. The zero byte appended to the thumbnail below fills that gap, so
        // the two must stay in step.
        exifAt = thumbnailAt + o.thumbnail.size() + o.thumbnail.size() % 2;
    }
    // The maker note's place, from a first layout of the EXIF IFD.
    QHash<quint16, qsizetype> exifPositions;
    // Only the positions are wanted from this pass. A maker note built for offset 0 already has
    // its final size, so the place found for it also holds for the real one.
    w.Directory(exifFields(MakerNote(w, o.makerNote, 0)), quint32(exifAt), 0, &exifPositions);
    const QByteArray makerNote = MakerNote(w, o.makerNote, quint32(exifPositions[0x927C]));

    QHash<quint16, qsizetype> mainPositions, ifd1Positions;
    // The link to the next directory leads to the thumbnail's; 0 says that there is none.
    const QByteArray main = w.Directory(mainFields(quint32(exifAt)), mainAt, hasThumbnail ? quint32(ifd1At) : 0,
                                        &mainPositions);
    const QByteArray exif = w.Directory(exifFields(makerNote), quint32(exifAt), 0, &exifPositions);
    const QByteArray ifd1 =
        hasThumbnail ? w.Directory(thumbnailFields(quint32(thumbnailAt)), quint32(ifd1At), 0, &ifd1Positions) : QByteArray();
    QByteArray thumbnail = o.thumbnail;
    if (!o.thumbnailLast && thumbnail.size() % 2)
        thumbnail += '\0';

    CameraExif result;
    result.tiff = w.Header(quint32(mainAt)) + main;
    // The pieces must be joined in the order in which their places were worked out above, or every
    // stored offset would point wrong.
    result.tiff += o.thumbnailLast || !hasThumbnail ? exif + ifd1 + thumbnail : ifd1 + thumbnail + exif;
    const qsizetype dimensionSize = o.dimensionsAsLong ? 4 : 2;
    // Pairs of offset and length, counted from the start of the block, for the values that may be
    // changed in place: orientation and pixel sizes, and below the thumbnail's byte count.
    result.patchable = {{mainPositions[0x0112], 2}, {exifPositions[0xA002], dimensionSize},
                        {exifPositions[0xA003], dimensionSize}};
    if (o.imageSizeInMainIfd)
        result.patchable.append({{mainPositions[0x0100], dimensionSize}, {mainPositions[0x0101], dimensionSize}});
    if (hasThumbnail) {
        result.patchable.append({ifd1Positions[0x0202], 4});
        result.thumbnailOffset = thumbnailAt;
    }
    return result;
}

QByteArray MakeReducedTiff(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    QByteArray strip;
    // Takes width * 3 bytes from each row, because QImage pads its scan lines to four bytes and
    // the strip must not contain that padding.
    for (int y = 0; y < image.height(); ++y)
        strip.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 3);
    const TiffWriter w(false);
    const auto fields = [&](quint32 stripAt) {
        return QList<Field>{w.Long(0x00FE, 1), w.Long(0x0100, quint32(image.width())),
                            w.Long(0x0101, quint32(image.height())), w.Short(0x0102, {8, 8, 8}), w.Short(0x0103, {1}),
                            w.Short(0x0106, {2}), w.Long(0x0111, stripAt), w.Short(0x0115, {3}),
                            w.Long(0x0116, quint32(image.height())), w.Long(0x0117, quint32(strip.size())),
                            w.Short(0x011C, {1})};
    };
    // The strip follows the 8-byte header and the directory. The directory's size does not depend
    // on the offset stored in it, so measuring with 0 is enough.
    const quint32 stripAt = quint32(8 + TiffWriter::Size(fields(0)));
    return w.Header(8) + w.Directory(fields(stripAt), 8, 0) + strip;
}

// Puts the block in its own APP1 segment right after SOI and drops a JFIF segment standing there.
QByteArray WithCameraExif(const QByteArray& jpeg, const QByteArray& tiff)
{
    // Counts the length field itself (2) and the signature (6), but not the marker. It has to fit
    // into two bytes, so the TIFF part may have at most 65527.
    const qsizetype length = 2 + 6 + tiff.size();
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += QByteArray("Exif\0\0", 6) + tiff;
    const bool jfif = jpeg.size() > 4 && quint8(jpeg[3]) == 0xE0;
    // The JFIF length at 4 and 5 includes its own two bytes, so the segment ends at 4 + length:
    // the usual 16 gives 20. Without JFIF the rest starts right after SOI.
    const qsizetype rest = jfif ? 4 + (quint8(jpeg[4]) << 8 | quint8(jpeg[5])) : 2;
    return jpeg.left(2) + segment + jpeg.mid(rest);
}

QByteArray SampleIccProfile()
{
    // The 128-byte header of a profile with its size and signature in place, an empty tag
    // table and a marker tail.
    QByteArray icc(160, '\0');
    // The profile's size is a big-endian 32-bit number in bytes 0 to 3; 160 fits into the last
    // one. The tag count at 128 stays zero, and the marker text starts behind it at 132.
    icc[3] = char(160);
    icc.replace(36, 4, "acsp");
    icc.replace(132, 16, "MarrowbyToolsICC");
    return icc;
}

// The first frame sets the screen size, and all frames share one palette. Failed checks end only
// this function, not the calling test.
void WriteGif(const QString& path, const QList<GifFrame>& frames, int loopCount, bool interlaced)
{
    ASSERT_FALSE(frames.isEmpty());
    const int width = frames.first().image.width(), height = frames.first().image.height();
    // One global palette gathered from every frame.
    QList<QRgb> palette;
    QList<QImage> indexed;
    for (const GifFrame& frame : frames) {
        QImage image(frame.image.size(), QImage::Format_Indexed8);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The alpha is forced to opaque, so one colour with different alpha values takes a
                // single palette entry.
                const QRgb c = frame.image.pixel(x, y) | 0xFF000000u;
                qsizetype index = palette.indexOf(c);
                if (index < 0) {
                    palette.append(c);
                    index = palette.size() - 1;
                }
                image.scanLine(y)[x] = uchar(index);
            }
        indexed.append(image);
    }
    // Indexes are stored in one byte, so with more than 256 colours they would have wrapped; this
    // stops before anything is written.
    ASSERT_LE(palette.size(), 256);
    // GIF palettes hold a power of two, at least 2 colours. Five colours need 3 bits and give 8
    // entries, of which the unused ones are black.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(LocalPath(path).c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    // Selects GIF89a, the version that has the loop and frame delay extensions written below.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, bits, 0, map);
    // A negative count writes no loop extension at all, while 0 is written and means endless
    // looping. The count is stored low byte first: 300 becomes 0x2C, 0x01.
    if (loopCount >= 0) {
        const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, GifByteType(loopCount & 0xFF), GifByteType(loopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof netscape, netscape);
        EGifPutExtensionBlock(gif, sizeof loop, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (qsizetype f = 0; f < frames.size(); ++f) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = frames[f].delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        const QImage& image = indexed[f];
        EGifPutImageDesc(gif, frames[f].position.x(), frames[f].position.y(), image.width(), image.height(),
                         interlaced, nullptr);
        QList<int> rows;
        if (interlaced) {
            // giflib writes lines in the order they are handed over, so the four interlace passes
            // are spelled out here. Ten rows go out as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
            // 9.
            for (int pass : {0, 1, 2, 3}) {
                const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int y = start[pass]; y < image.height(); y += step[pass])
                    rows.append(y);
            }
        } else {
            for (int y = 0; y < image.height(); ++y)
                rows.append(y);
        }
        for (int y : rows)
            EGifPutLine(gif, const_cast<GifByteType*>(image.constScanLine(y)), image.width());
    }
    // giflib made its own copy of the palette in EGifPutScreenDesc, so this one still belongs to
    // the function.
    GifFreeMapObject(map);
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

// Writes one uncompressed RGB strip and one directory per page, chained in list order. Each page
// is stored as strip, optional EXIF directory, main directory, since the main directory needs the
// offsets of the other two.
QByteArray MakeTiff(const QList<TiffFixturePage>& pages, bool bigEndian)
{
    const TiffWriter w(bigEndian);
    QByteArray file = w.Header(0);
    // Starts at 4, the header's field for the first directory, so the first page is linked in the
    // same way as the later ones.
    qsizetype link = 4;  // where the previous directory's link to the next one lies
    const auto putLink = [&](qsizetype at, quint32 value) { file.replace(at, 4, w.U32(value)); };
    const auto align = [&] {
        if (file.size() % 2)
            file += '\0';
    };
    for (const TiffFixturePage& page : pages) {
        const QImage rgb = page.image.convertToFormat(QImage::Format_RGB888);
        const quint32 stripAt = quint32(file.size());
        for (int y = 0; y < rgb.height(); ++y)
            file.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        // Taken before align, so a padding byte does not count as picture data.
        const quint32 stripSize = quint32(file.size()) - stripAt;
        align();

        const auto fields = [&](const QList<TiffFixtureTag>& tags) {
            QList<Field> result;
            // The count follows from the byte length: 6 bytes are 3 SHORTs, 8 bytes are 2 LONGs,
            // and other types count single bytes. The bytes are copied as they are, so the caller
            // must supply them in the file's byte order.
            for (const TiffFixtureTag& t : tags)
                result.append({t.tag, t.type, quint32(t.bytes.size() / (t.type == 3 ? 2 : t.type == 4 ? 4 : 1)), t.bytes});
            return result;
        };
        QList<Field> main = fields(page.tags);
        if (!page.exifTags.isEmpty()) {
            QList<Field> exif = fields(page.exifTags);
            exif += {w.Short(0xA002, {quint16(rgb.width())}), w.Short(0xA003, {quint16(rgb.height())})};
            const quint32 exifAt = quint32(file.size());
            file += w.Directory(exif, exifAt, 0);
            align();
            main.append(w.Long(0x8769, exifAt));
        }
        main += {w.Short(0x0100, {quint16(rgb.width())}), w.Short(0x0101, {quint16(rgb.height())}),
                 w.Short(0x0102, {8, 8, 8}), w.Short(0x0103, {1}), w.Short(0x0106, {2}), w.Long(0x0111, stripAt),
                 w.Short(0x0115, {3}), w.Short(0x0116, {quint16(rgb.height())}), w.Long(0x0117, stripSize),
                 w.Short(0x011C, {1})};
        // An orientation of 0 leaves the tag out.
        if (page.orientation)
            main.append(w.Short(0x0112, {quint16(page.orientation)}));
        const quint32 at = quint32(file.size());
        putLink(link, at);
        file += w.Directory(main, at, 0);
        // The directory's own link follows its count and entries: with 10 entries at offset 100 it
        // lies at 100 + 2 + 120 = 222. It holds 0 until another page fills it in, so the last page
        // ends the chain.
        link = at + 2 + 12 * main.size();
        align();
    }
    return file;
}

QByteArray PhotoshopResources(const QList<QPair<quint16, QByteArray>>& blocks, bool padLast)
{
    const TiffWriter big(true);  // resources are big-endian whatever the file's order
    QByteArray resources;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const auto& [id, data] = blocks[i];
        // The two zero bytes are an empty name padded to even length. The size field gives the
        // data's true length, without the padding byte that may follow.
        resources += QByteArray("8BIM") + big.U16(id) + QByteArray(2, '\0') + big.U32(quint32(data.size())) + data;
        // Odd data gets a zero byte so that the next block starts at an even place: 12 + 3 bytes
        // become 16. Only the last block can go without it, when padLast is false.
        if (data.size() % 2 && (padLast || i + 1 < blocks.size()))
            resources += '\0';
    }
    return resources;
}

QByteArray IptcDatasets(const QList<QPair<quint8, QByteArray>>& datasets)
{
    QByteArray iptc;
    // Each dataset is the marker 0x1C, record 2, its number and a big-endian length before the
    // text; 300 bytes give 0x01, 0x2C. Texts must stay below 32768 bytes, because the length's top
    // bit marks the extended form in IPTC.
    for (const auto& [number, text] : datasets)
        iptc += QByteArray("\x1C\x02", 2) + char(number) + char(text.size() >> 8) + char(text.size() & 0xFF) + text;
    return iptc;
}
