/*
 * Gives an EXIF tag the name the program shows for it, and ranks tag groups for listing. A lookup
 * starts from the group, because a number means something only within its group, then tries that
 * group's table by tag number, and falls back to the name Exiv2 supplied. The tables are built
 * once from the constant arrays and only read afterwards. Groups are matched by exact,
 * case-sensitive text, so a group spelt differently gets no table and the last rank.
 */
#include "platform/exif/ExifTagNames.h"

#include <QHash>

namespace {

struct Name { quint16 tag; const char* name; };

// Tags of the main groups whose names differ from Exiv2's (or that Exiv2 does not name).
const Name ImageNames[] = {
    {0x0118, "MinSampleValue"}, {0x0119, "MaxSampleValue"}, {0x0120, "FreeOffsets"},
    {0x0121, "FreeByteCounts"}, {0x0122, "GrayReponseUnit"}, {0x0123, "GrayReponseCurve"},
    {0x0141, "HalfToneHints"}, {0x0152, "ExtraSample"}, {0x02bc, "ExtensibleMetadataPlatform"},
    {0x83bb, "IPTC/NAA"}, {0x8649, "ImageResourceInformation"}, {0x8769, "ExifOffset"},
    {0x8825, "GPSInfo"}, {0x9216, "TIFF/EPStandardID"}, {0x9c9b, "Title"}, {0x9c9c, "Comments"},
    {0x9c9d, "Author"}, {0x9c9e, "Keywords"}, {0x9c9f, "Subject"},
};
const Name PhotoNames[] = {
    {0xa000, "FlashPixVersion"}, {0xa002, "ExifImageWidth"},
    {0xa003, "ExifImageLength"}, {0xa005, "InteroperabilityOffset"},
    {0xa405, "FocalLengthin35mmFilm"},
};
const Name GpsNames[] = {
    {0x0010, "GPSImageDirectionRef"}, {0x0011, "GPSImageDirection"},
    {0x0017, "GPSDestBearingkRef"}, {0x001b, "GPSProcessingMode"},
};
const Name IopNames[] = {{0x1002, "RelatedImageHeight"}};
// Every thumbnail (IFD1) tag that has a name of its own.
const Name ThumbnailNames[] = {
    {0x0100, "ThumbnailImageWidth"}, {0x0101, "ThumbnailImageHeight"},
    {0x0102, "ThumbnailBitsPerSample"}, {0x0103, "ThumbnailCompression"},
    {0x0106, "ThumbnailPhotometricInterp"}, {0x010e, "ThumbnailImageDescription"},
    {0x010f, "ThumbnailEquipMake"}, {0x0110, "ThumbnailEquipModel"},
    {0x0111, "ThumbnailStripOffsets"}, {0x0112, "ThumbnailOrientation"},
    {0x0115, "ThumbnailSamplesPerPixel"}, {0x0116, "ThumbnailRowsPerStrip"},
    {0x0117, "ThumbnailStripBytesCount"}, {0x011a, "ThumbnailResolutionX"},
    {0x011b, "ThumbnailResolutionY"}, {0x011c, "ThumbnailPlanarConfig"},
    {0x0128, "ThumbnailResolutionUnit"}, {0x012d, "ThumbnailTransferFunction"},
    {0x0131, "ThumbnailSoftwareUsed"}, {0x0132, "ThumbnailDateTime"},
    {0x013b, "ThumbnailArtist"}, {0x013e, "ThumbnailWhitePoint"},
    {0x013f, "ThumbnailPrimaryChromaticities"}, {0x0201, "JPEGInterchangeFormat"},
    {0x0202, "JPEGInterchangeFormatLength"}, {0x0211, "ThumbnailYCbCrCoefficients"},
    {0x0212, "ThumbnailYCbCrSubsampling"}, {0x0213, "ThumbnailYCbCrPositioning"},
    {0x0214, "ThumbnailRefBlackWhite"}, {0x8298, "ThumbnailCopyRight"},
};

using NameTable = QHash<quint16, QString>;

// The array is taken by reference so that its length is deduced, and a new row needs no count
// changed. Should a tag be listed twice in one array, the later row wins, since insert overwrites.
template <size_t N>
NameTable MakeTable(const Name (&names)[N])
{
    NameTable table;
    for (const Name& n : names)
        table.insert(n.tag, QString::fromLatin1(n.name));
    return table;
}

const NameTable* TableOf(const std::string& group)
{
    // Built on the first call, whichever group is asked for; other threads arriving meanwhile wait
    // until the tables are ready. They live until the program ends, so callers may keep the
    // returned pointer.
    static const NameTable image = MakeTable(ImageNames), photo = MakeTable(PhotoNames),
                           gps = MakeTable(GpsNames), iop = MakeTable(IopNames),
                           thumbnail = MakeTable(ThumbnailNames);
    if (group == "Image") return &image;
    if (group == "Photo") return &photo;
    if (group == "GPSInfo") return &gps;
    if (group == "Iop") return &iop;
    if (group == "Thumbnail") return &thumbnail;
    return nullptr;
}

}  // namespace

// For example, Image 0x9c9b gives "Title" whatever Exiv2 calls it. Thumbnail 0x0128 gives
// "ThumbnailResolutionUnit" from its table, while Thumbnail 0x9c9b has no row, so an exivName of
// "XPTitle" becomes "ThumbnailXPTitle".
QString ExifTagName(const std::string& group, quint16 tag, const std::string& exivName)
{
    if (const NameTable* table = TableOf(group)) {
        const auto it = table->constFind(tag);
        if (it != table->constEnd())
            return *it;
        // A thumbnail tag without a name of its own must not pass for the main image's.
        if (group == "Thumbnail")
            return QStringLiteral("Thumbnail") + QString::fromStdString(exivName);
    }
    return QString::fromStdString(exivName);
}

int ExifGroupRank(const std::string& group)
{
    static const char* const order[] = {"Image", "Photo", "GPSInfo", "Iop", "Thumbnail"};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (group == order[i])
            return i;
    // Unlisted groups all share rank 5, one past Thumbnail's 4, so the rank alone does not order
    // them among themselves. Taking it from the array's size keeps them last when a group is
    // added.
    return int(std::size(order));
}
