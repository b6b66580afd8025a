/*
 * Makes picture and clip files for tests in three ways: by running heif-enc or ffmpeg, by calling
 * libheif, or by laying out bytes to which Exiv2 then adds tags. Run and Check turn a failing tool
 * or libheif call into a test failure. The writers take a path and make its folder; WriteCard uses
 * several of them to fill one folder. The With functions touch no file: they take a JPEG's bytes,
 * insert a segment, append data or do both, and return the result. WithMpfPreview and MpfPicture
 * rely on one fixed index layout, so they must change together.
 */
#include "tests/platform/exif/DeviceFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <memory>

namespace {

// Runs a tool of the system; the test fails with its own words when it does not succeed.
void Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait gives up after two minutes and is also false when the program could not start, so
    // it is tested before the exit status and code. ASSERT_TRUE leaves only this function: after a
    // failure the caller goes on with its next line.
    const bool finished = process.waitForFinished(120000);
    ASSERT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
        << process.readAll().toStdString();
}

// Exiv2 takes a path as a std::string, so the name is first put in the encoding Qt uses for file
// names.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The pointer's type picks the overload, so one deleter serves all the libheif objects held here.
// Another libheif type needs its own overload before THeif can hold it.
struct THeifFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};
template <class T>
using THeif = std::unique_ptr<T, THeifFree>;

void Check(heif_error error) { ASSERT_EQ(error.code, heif_error_Ok) << error.message; }

// Source's pixels as libheif's interleaved RGB picture.
THeif<heif_image> HeifImageOf(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    heif_image* made = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &made);
    THeif<heif_image> result(made);
    heif_image_add_plane(made, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(made, heif_channel_interleaved, &stride);
    // Rows are copied one at a time because the two sides pad them differently. A picture 5 pixels
    // wide has 15 bytes of colour in a row, but QImage starts its rows at multiples of 4 bytes, so
    // 16 apart, while libheif reports its own distance in stride.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, image.constScanLine(y), size_t(image.width()) * 3);
    return result;
}

} // namespace

void WriteHeif(const QString& path, const PhotoMetadata& metadata, QSize size)
{
    // The tags go into a JPEG first, because WriteHeifOf takes the EXIF from the JPEG it converts.
    // The folder and the JPEG in it are removed when this function returns.
    QTemporaryDir work;
    const QString jpeg = work.filePath(QStringLiteral("source.jpg"));
    WritePhoto(jpeg, MakeJpeg(QuadrantImage(size.width(), size.height()), JpegSampling::S444, 95), metadata);
    WriteHeifOf(jpeg, path);
}

void WriteHeifOf(const QString& jpegPath, const QString& path)
{
    // The encoder keeps the EXIF of the JPEG it is given.
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("60"), jpegPath, QStringLiteral("-o"), path};
    // The extension alone picks the format, in either letter case: "a.AVIF" gets the flag too, and
    // every other ending is encoded without it.
    if (path.endsWith(QLatin1String(".avif"), Qt::CaseInsensitive))
        arguments.prepend(QStringLiteral("--avif"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    Run(QStringLiteral("heif-enc"), arguments);
}

void WriteDng(const QString& path, const PhotoMetadata& metadata, QSize size, QSize rawSize)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The preview is written byte by byte: Exiv2 keeps a TIFF's image tags as it finds them and
    // would not add its NewSubfileType. Exiv2 then makes it a DNG.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(MakeReducedTiff(QuadrantImage(size.width(), size.height())))
                && file.flush())
        << path.toStdString();
    // Closed before Exiv2 opens the same path, reads it and writes it again with the added tags.
    file.close();
    auto image = Exiv2::ImageFactory::open(LocalPath(path));
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Image.DNGVersion"] = "1 4 0 0";
    exif["Exif.Image.DNGBackwardVersion"] = "1 1 0 0";
    exif["Exif.Image.UniqueCameraModel"] = "Test Camera";
    // An invalid rawSize leaves the file describing only its preview. The uint32_t casts matter,
    // since the C++ type assigned decides the type the tag is stored with. NewSubfileType 0 marks
    // a full-resolution image, as opposed to a reduced one.
    if (rawSize.isValid()) {
        exif["Exif.SubImage1.NewSubfileType"] = uint32_t(0);
        exif["Exif.SubImage1.ImageWidth"] = uint32_t(rawSize.width());
        exif["Exif.SubImage1.ImageLength"] = uint32_t(rawSize.height());
    }
    // These come last so that a test can replace a tag set above, such as the camera model:
    // assigning to a key already present changes its value.
    for (const auto& [key, value] : metadata.exif)
        exif[key] = value;
    image->setExifData(exif);
    image->writeMetadata();
}

void WriteCr2(const QString& path, const PhotoMetadata& metadata, QSize size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray preview = MakeJpeg(QuadrantImage(size.width(), size.height()));
    // Canon's header: the TIFF one, "CR", version 2.0 and the raw image's IFD (none here);
    // IFD0 holds the JPEG preview as a strip, as the cameras write it.
    QByteArray file("II*\0\x10\0\0\0CR\x02\0\0\0\0\0", 16);
    // The "II" in the header promises little-endian numbers, so the low byte goes first: put32
    // writes 0x12345678 as 78 56 34 12.
    const auto put16 = [&file](quint16 v) { file.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    };
    // Appends one 12-byte directory entry holding a single value. Type 3 is a 16-bit number, which
    // sits in the first two bytes of the four-byte value field and is filled up with zeros; other
    // types take all four bytes.
    const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        put16(tag);
        put16(type);
        put32(1);
        if (type == 3) {
            put16(quint16(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    // This count also sets where the preview starts: 16 header bytes + 2 for the count + 5 * 12 +
    // 4 for the next-IFD offset = 82. Adding an entry below means raising it, or StripOffsets
    // would point into the directory. Entries stay in ascending tag order, as TIFF asks.
    const quint16 entries = 5;
    put16(entries);
    entry(0x0100, 3, quint32(size.width()));   // ImageWidth
    entry(0x0101, 3, quint32(size.height()));  // ImageLength
    entry(0x0103, 3, 6);                       // Compression: JPEG
    entry(0x0111, 4, 16 + 2 + entries * 12 + 4);  // StripOffsets: right after the IFD
    entry(0x0117, 4, quint32(preview.size()));    // StripByteCounts
    put32(0);  // no next IFD
    file.append(preview);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(file) == file.size()) << path.toStdString();
    out.close();
    auto image = Exiv2::ImageFactory::open(LocalPath(path));
    // Read first, so that the set written back starts from the tags laid out above and Metadata's
    // are added to them.
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    for (const auto& [key, value] : metadata.exif)
        exif[key] = value;
    image->setExifData(exif);
    image->writeMetadata();
}

void WriteVideo(const QString& path, const QDateTime& createdUtc, QSize size, double seconds, const QString& handler)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The picture is ffmpeg's own test pattern, so no input file is needed. At 10 frames a second,
    // the default of 1.0 seconds gives 10 frames. The -y flag replaces an existing file instead of
    // asking.
    QStringList arguments{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                          QStringLiteral("-f"),        QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=%1x%2:rate=10").arg(size.width()).arg(size.height()),
                          QStringLiteral("-t"),        QString::number(seconds), QStringLiteral("-pix_fmt"),
                          QStringLiteral("yuv420p")};
    // The time is turned to UTC before it is written as text, for example
    // 2021-05-06T10:34:56.000Z, so a value in another zone still names the same moment. An invalid
    // one adds no argument at all.
    if (createdUtc.isValid())
        arguments << QStringLiteral("-metadata")
                  << QStringLiteral("creation_time=") + createdUtc.toUTC().toString(Qt::ISODateWithMs);
    // The s:v:0 part aims the tag at the first video stream instead of the container.
    if (!handler.isEmpty())
        arguments << QStringLiteral("-metadata:s:v:0") << QStringLiteral("handler_name=") + handler;
    arguments << path;
    Run(QStringLiteral("ffmpeg"), arguments);
}

void WriteTurnedVideo(const QString& path, QSize size, int rotation)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("quadrants.png"));
    const QString plain = work.filePath(QStringLiteral("plain.") + QFileInfo(path).suffix());
    ASSERT_TRUE(QuadrantImage(size.width(), size.height()).save(picture, "PNG"));
    const QString quiet = QStringLiteral("-loglevel");
    // One still picture is looped into a clip, so the one-second limit is what ends the encoding;
    // without it ffmpeg would run until Run's wait gives up. The unturned clip has the final
    // path's extension and so the same kind of container.
    Run(QStringLiteral("ffmpeg"), {quiet, QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-loop"),
                                   QStringLiteral("1"), QStringLiteral("-framerate"), QStringLiteral("10"),
                                   QStringLiteral("-i"), picture, QStringLiteral("-t"), QStringLiteral("1"),
                                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), plain});
    // The stream is kept as it is; the muxer writes the rotation as the display matrix.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Run(QStringLiteral("ffmpeg"), {quiet, QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), plain,
                                   QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                                   QStringLiteral("rotate=%1").arg(rotation), path});
}

void WritePhoneHeif(const QString& path, const QImage& stored, int orientation, const QImage& thumbnail,
                    int thumbnailSide)
{
    heif_init(nullptr);
    // Declared first and therefore freed last, after the encoder and the image handles made from
    // it. Each raw pointer below is handed to a THeif once the call that fills it has been
    // checked.
    const THeif<heif_context> context(heif_context_alloc());
    heif_encoder* found = nullptr;
    Check(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &found));
    const THeif<heif_encoder> encoder(found);
    Check(heif_encoder_set_lossy_quality(encoder.get(), 90));
    const THeif<heif_encoding_options> options(heif_encoding_options_alloc());
    // EXIF's orientation numbers 1 to 8 are also the values of libheif's enum, so a cast is
    // enough. The thumbnail is encoded with these same options and so gets the same turn.
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle* primary = nullptr;
    Check(heif_context_encode_image(context.get(), HeifImageOf(stored).get(), encoder.get(), options.get(), &primary));
    const THeif<heif_image_handle> primaryHandle(primary);
    heif_image_handle* small = nullptr;
    Check(heif_context_encode_thumbnail(context.get(), HeifImageOf(thumbnail).get(), primary, encoder.get(),
                                        options.get(), thumbnailSide, &small));
    const THeif<heif_image_handle> thumbnailHandle(small);
    CameraExifOptions exif;
    exif.orientation = orientation;
    // Width and height are those of the stored pixels, before the turn is applied.
    exif.width = stored.width();
    exif.height = stored.height();
    const QByteArray tiff = MakeCameraExif(exif).tiff;
    Check(heif_context_add_exif_metadata(context.get(), primary, tiff.constData(), int(tiff.size())));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Until this call the picture, thumbnail and EXIF exist only in the context, so whatever
    // belongs in the file must be added before it.
    Check(heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()));
}

QString WriteCard(const QString& dcim)
{
    const QString card = dcim + QStringLiteral("/100CANON");
    QDir().mkpath(card);
    PhotoMetadata shot;
    shot.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS 5D Mark III"},
                 {"Exif.Photo.DateTimeOriginal", "2024:06:01 09:00:00"}};
    WritePhoto(card + QStringLiteral("/IMG_0001.JPG"), MakeJpeg(QuadrantImage(64, 48)), shot);
    WriteCr2(card + QStringLiteral("/IMG_0001.CR2"), shot);
    // Changes the last tag in the list, so DateTimeOriginal has to stay last in the one above. The
    // second raw file is then taken five minutes after the pair.
    shot.exif.back().second = "2024:06:01 09:05:00";
    WriteCr2(card + QStringLiteral("/IMG_0002.CR2"), shot);
    QFile sidecar(card + QStringLiteral("/IMG_0002.xmp"));
    // EXPECT_TRUE is used because ASSERT_TRUE returns without a value, which does not compile in a
    // function that returns a QString.
    EXPECT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"
                  "</x:xmpmeta>");
    PhotoMetadata phone;
    phone.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Image.Model", "iPhone 12"},
                  {"Exif.Photo.DateTimeOriginal", "2024:06:01 10:00:00"}};
    WriteHeif(card + QStringLiteral("/IMG_0003.HEIC"), phone);
    // A clip's time is UTC, while the HEIC's EXIF time carries no zone: 08:00 here matches the
    // picture's 10:00 only in a zone two hours ahead of UTC.
    WriteVideo(card + QStringLiteral("/IMG_0003.MOV"), QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC));
    WriteVideo(card + QStringLiteral("/MVI_0004.MP4"), QDateTime(QDate(2024, 6, 1), QTime(9, 30), Qt::UTC));
    return card;
}

namespace {

QByteArray Le16(quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }
QByteArray Le32(quint32 v) { return Le16(quint16(v & 0xFFFF)) + Le16(quint16(v >> 16)); }

// Jpeg with an APPn segment of Payload right after its SOI.
QByteArray WithSegment(const QByteArray& jpeg, quint8 marker, const QByteArray& payload)
{
    // A JPEG segment's length is big-endian and counts its own two bytes but not the marker: a
    // payload of 86 bytes gives 88. The payload may hold at most 65533 bytes for the length to
    // fit.
    const qsizetype length = payload.size() + 2;
    return jpeg.left(2) + char(0xFF) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload + jpeg.mid(2);
}

// Where a fixture's MP index puts its entries: after "MPF\0", the TIFF header and an IFD of three entries.
constexpr qsizetype MpEntriesInPayload = 4 + 8 + 2 + 3 * 12 + 4;

}  // namespace

QByteArray WithSamsungTrailer(const QByteArray& jpeg, qint64 utcMilliseconds, const QByteArray& clip)
{
    const QList<std::pair<quint16, QByteArray>> blocks = {
        {0x0A01, "Image_UTC_Data" + QByteArray::number(utcMilliseconds)},
        {0x0A30, "MotionPhoto_Data" + clip},
    };
    QByteArray trailer;
    QList<std::pair<qsizetype, qsizetype>> placed;  // where each block starts, its length
    for (const auto& [type, data] : blocks) {
        // The length includes the four bytes written before the data: two zero bytes and the type.
        placed.append({trailer.size(), data.size() + 4});
        trailer += Le16(0) + Le16(type) + data;
    }
    // The directory finds each block by its distance back from the directory's "SEFH".
    QByteArray sefh = "SEFH" + Le32(107) + Le32(quint32(blocks.size()));
    // With a 13-digit time and a 10-byte clip the blocks take 31 and 30 bytes, so the entries give
    // distances of 61 and 30 back from "SEFH". The directory must follow the last block directly
    // for these to hold.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        sefh += Le16(0) + Le16(blocks[i].first) + Le32(quint32(trailer.size() - placed[i].first))
            + Le32(quint32(placed[i].second));
    // A reader starts at the end: "SEFT", then the directory's length before it (12 + 2 * 12 = 36
    // here), leads back to "SEFH".
    return jpeg + trailer + sefh + Le32(quint32(sefh.size())) + "SEFT";
}

QByteArray WithMotionPhoto(const QByteArray& jpeg, const MotionPhoto& photo)
{
    QByteArray appended(photo.padding, '\0'), description;
    for (const AppendedItem& item : photo.items)
        appended += item.bytes;
    if (photo.form == MotionPhotoForm::MicroVideoOffset) {
        // The offset counts the items without the padding: 16 bytes of padding and items of 500
        // and 20 bytes give 520. A non-zero offsetError makes it miss the first item on purpose.
        // Being counted from the file's end, it is not shifted by the XMP segment inserted at the
        // front.
        description = "<rdf:Description rdf:about=\"\" xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\""
                      " GCamera:MicroVideo=\"1\" GCamera:MicroVideoVersion=\"1\" GCamera:MicroVideoOffset=\""
            + QByteArray::number(appended.size() - photo.padding + photo.offsetError)
            + "\" GCamera:MicroVideoPresentationTimestampUs=\"1500000\"/>";
    } else {
        const QByteArray primaryLength =
            photo.primaryLength ? " Item:Length=\"" + QByteArray::number(photo.primaryLength) + "\"" : QByteArray();
        description = "<rdf:Description rdf:about=\"\" xmlns:Camera=\"http://ns.google.com/photos/1.0/camera/\""
                      " xmlns:Container=\"http://ns.google.com/photos/1.0/container/\""
                      " xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\" Camera:MotionPhoto=\"1\">"
                      "<Container:Directory><rdf:Seq>"
                      "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Mime=\"image/jpeg\""
                      " Item:Semantic=\"Primary\"" + primaryLength + " Item:Padding=\""
            + QByteArray::number(photo.padding) + "\"/></rdf:li>";
        for (const AppendedItem& item : photo.items)
            description += "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Mime=\"" + item.mime
                + "\" Item:Semantic=\"" + item.semantic + "\" Item:Length=\"" + QByteArray::number(item.bytes.size())
                + "\"/></rdf:li>";
        description += "</rdf:Seq></Container:Directory></rdf:Description>";
    }
    const QByteArray packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                              "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF"
                              " xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        + description + "</rdf:RDF></x:xmpmeta>" + QByteArray(64, ' ') + "<?xpacket end=\"w\"?>";
    // The explicit 29 keeps the zero byte that ends the XMP signature; without a length the text
    // would stop before it.
    return WithSegment(jpeg, 0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet) + appended;
}

QByteArray WithMpfPreview(const QByteArray& jpeg, const QByteArray& preview)
{
    // Little-endian index: version, number of pictures, the entries (attributes, size, offset
    // from the index's TIFF header, two dependent entries).
    QByteArray index = QByteArray("MPF\0II*\0", 8) + Le32(8) + Le16(3);
    index += Le16(0xB000) + Le16(7) + Le32(4) + "0100";
    index += Le16(0xB001) + Le16(4) + Le32(1) + Le32(2);
    // The entries do not fit in a value field, so this one holds their offset from the TIFF
    // header: 54 - 4 = 50, as the payload's "MPF\0" comes before that header.
    index += Le16(0xB002) + Le16(7) + Le32(32) + Le32(quint32(MpEntriesInPayload - 4));
    index += Le32(0);
    const qsizetype header = 2 + 4 + 4;  // SOI, the segment's marker and length, "MPF\0"
    // The first picture's size includes the segment being built: 4 bytes of marker and length, the
    // 54 index bytes so far and 32 for the two entries. It must be worked out before those are
    // appended. A JPEG of 1000 bytes becomes 1090, and the preview's offset is 1090 - 10 = 1080.
    const qsizetype pictureSize = jpeg.size() + 4 + index.size() + 32;
    index += Le32(0x20030000) + Le32(quint32(pictureSize)) + Le32(0) + Le32(0);
    index += Le32(0x00010001) + Le32(quint32(preview.size())) + Le32(quint32(pictureSize - header)) + Le32(0);
    return WithSegment(jpeg, 0xE2, index) + preview;
}

QByteArray MpfPicture(const QByteArray& file, int index)
{
    // Searching for the signature finds the index even when other segments come before it. From
    // there on the layout is taken to be the one WithMpfPreview writes, and index is not compared
    // with the number of entries.
    const qsizetype mpf = file.indexOf(QByteArray("MPF\0II*\0", 8));  // the segment's payload
    const qsizetype entry = mpf + MpEntriesInPayload + 16 * index;
    if (mpf < 0 || entry + 16 > file.size())
        return {};
    // Each byte goes through uchar first, because a plain char of 0x80 or more can be negative and
    // would fill the upper bits with ones.
    const auto u32 = [&](qsizetype at) {
        return quint32(uchar(file[at])) | quint32(uchar(file[at + 1])) << 8 | quint32(uchar(file[at + 2])) << 16
            | quint32(uchar(file[at + 3])) << 24;
    };
    const qsizetype size = u32(entry + 4), offset = u32(entry + 8);
    // Offset 0 stands for the first picture, at the start of the file. In the file made from a
    // 1000-byte JPEG the payload is at 6, so the preview is found at 6 + 4 + 1080 = 1090.
    const qsizetype at = offset ? mpf + 4 + offset : 0;  // offsets count from the TIFF header
    return at + size <= file.size() ? file.mid(at, size) : QByteArray();
}
