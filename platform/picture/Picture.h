#pragma once
// A picture opened by its file-name extension. It keeps the file's encoded bytes, so a JPEG
// can be turned losslessly and a GIF keeps its frames, and decodes pixels only when asked.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include <QSize>

enum class PictureKind { Jpeg, Gif, Bitmap };

// What a picture's header tells without decoding its pixels.
struct PictureHeader {
    PictureKind kind;
    QSize size;
    // The format the decoded pixels would have; Format_Invalid when the reader cannot tell
    // from the header alone.
    QImage::Format pixelFormat = QImage::Format_Invalid;
};

// The header of the picture at Path, read the way Picture::Load opens it (format from the
// extension, the content must be of that format); nothing when it would not open or the
// header gives no size. No pixel is decoded: a JPEG with damaged scan data still answers.
std::optional<PictureHeader> ReadPictureHeader(const QString& path);

// Why a picture did not load.
struct PictureLoadError {
    enum Reason { Unreadable, TooLarge } reason = Unreadable;
    QSize size;  // the size its header claims, for TooLarge
};

class Picture {
public:
    // The picture at Path, its format taken from the extension; nothing when the file is
    // missing, the format's reader cannot read it, or its header claims a size beyond the
    // picture limits (PictureFormats.h; formats whose header tells no size are left to Qt's
    // own allocation limit). Error, when given, says which.
    static std::optional<Picture> Load(const QString& path, PictureLoadError* error = nullptr);

    // The file it was loaded from.
    const QString& Path() const { return m_path; }
    PictureKind Kind() const { return m_kind; }
    // Qt's format name ("jpeg", "gif", "png" ...).
    const QByteArray& Format() const { return m_format; }
    // The encoded picture; empty once the pixels were replaced by SetImage.
    const QByteArray& Encoded() const { return m_encoded; }
    // The pixels (the first frame of an animation), decoded on first use.
    QImage Image() const;

    // New encoded data in the same format (a turned JPEG or GIF).
    void SetEncoded(QByteArray encoded);
    // New pixels; the encoded data no longer matches and is dropped.
    void SetImage(QImage image);

private:
    Picture(QString path, PictureKind kind, QByteArray format, QByteArray encoded);

    QString m_path;
    PictureKind m_kind;
    QByteArray m_format;
    QByteArray m_encoded;
    mutable QImage m_image;
};
