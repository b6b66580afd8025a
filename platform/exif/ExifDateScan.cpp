#include "platform/exif/ExifDateScan.h"

#include "platform/exif/ExifBlock.h"
#include "platform/exif/JpegSegments.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint16 DateTimeTag = 0x0132, OriginalTag = 0x9003, DigitizedTag = 0x9004, ExifIfdTag = 0x8769;
constexpr quint16 AsciiType = 2;

// The TIFF structure of an EXIF block, every read checked against its size.
class Tiff {
public:
    explicit Tiff(QByteArrayView data) : m_data(data) {}

    bool ReadHeader(quint32& firstDirectory)
    {
        if (m_data.size() < 8)
            return false;
        if (m_data.startsWith("II"))
            m_little = true;
        else if (!m_data.startsWith("MM"))
            return false;
        return U16(2) == 42 && (firstDirectory = U32(4), true);
    }

    // The entry of Tag in the directory at Offset: nothing when the directory lies outside the
    // block, an invalid entry position when the tag is not there.
    std::optional<qsizetype> FindEntry(quint32 offset, quint16 tag) const
    {
        if (!Holds(offset, 2))
            return std::nullopt;
        const int count = U16(offset);
        if (!Holds(offset + 2, qsizetype(count) * 12))
            return std::nullopt;
        for (int i = 0; i < count; ++i) {
            const qsizetype entry = offset + 2 + qsizetype(i) * 12;
            if (U16(entry) == tag)
                return entry;
        }
        return -1;
    }

    // An ASCII value without its trailing NULs; nothing for another type or a value outside
    // the block.
    std::optional<QString> Text(qsizetype entry) const
    {
        if (U16(entry + 2) != AsciiType)
            return std::nullopt;
        const quint32 count = U32(entry + 4);
        const qsizetype at = count <= 4 ? entry + 8 : qsizetype(U32(entry + 8));
        if (!Holds(at, count))
            return std::nullopt;
        QByteArrayView text = m_data.sliced(at, count);
        while (text.endsWith('\0'))
            text.chop(1);
        return QString::fromUtf8(text);
    }

    quint32 U32(qsizetype at) const
    {
        return m_little ? qFromLittleEndian<quint32>(m_data.data() + at) : qFromBigEndian<quint32>(m_data.data() + at);
    }

private:
    quint16 U16(qsizetype at) const
    {
        return m_little ? qFromLittleEndian<quint16>(m_data.data() + at) : qFromBigEndian<quint16>(m_data.data() + at);
    }
    bool Holds(qsizetype at, qsizetype length) const { return at >= 0 && length >= 0 && at + length <= m_data.size(); }

    QByteArrayView m_data;
    bool m_little = false;
};

// Looks Tag up in one directory and adds its text under Name; false when the walk cannot go on.
bool Collect(const Tiff& tiff, quint32 directory, quint16 tag, const QString& name, QHash<QString, QString>& texts)
{
    const std::optional<qsizetype> entry = tiff.FindEntry(directory, tag);
    if (!entry)
        return false;
    if (*entry < 0 || texts.contains(name))
        return true;
    const std::optional<QString> text = tiff.Text(*entry);
    if (text)
        texts.insert(name, *text);
    return text.has_value();
}

}  // namespace

std::optional<QHash<QString, QString>> ScanJpegExifDates(const QString& path)
{
    if (!HasJpegExifName(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const QByteArray head = ReadJpegHead(file);
    Tiff tiff(ExifPayload(head));
    quint32 ifd0 = 0;
    if (!tiff.ReadHeader(ifd0))
        return std::nullopt;

    // The names these tags carry in the tag list, where the main image's come first.
    QHash<QString, QString> texts;
    const QString original = QStringLiteral("DateTimeOriginal");
    if (!Collect(tiff, ifd0, DateTimeTag, QStringLiteral("DateTime"), texts)
        || !Collect(tiff, ifd0, OriginalTag, original, texts))
        return std::nullopt;
    const std::optional<qsizetype> exifPointer = tiff.FindEntry(ifd0, ExifIfdTag);
    if (exifPointer && *exifPointer >= 0) {
        const quint32 exifIfd = tiff.U32(*exifPointer + 8);
        if (!Collect(tiff, exifIfd, OriginalTag, original, texts)
            || !Collect(tiff, exifIfd, DigitizedTag, QStringLiteral("DateTimeDigitized"), texts))
            return std::nullopt;
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts;
}
