#pragma once
// Metadata carried over to a picture that a format's writer made from pixels: Qt's writers
// keep none of it (a TIFF turned as pixels would lose its EXIF, IPTC, XMP and ICC profile).

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

// True for the formats (Qt's names) whose turned files get their metadata back: TIFF.
bool KeepsMetadataOnTurn(const QByteArray& format);

// Picture, a whole file as a writer made it of Source's turned pixels (Source: the original
// file's bytes), with Source's EXIF, IPTC, XMP and ICC profile put back: the Orientation set to
// 1 and the EXIF pixel dimensions to Size, where present; the picture's own layout tags (size,
// strips, samples) stay the writer's. Picture unchanged when Source holds none of them or they
// cannot be read; nothing when they cannot be written.
std::optional<QByteArray> WithMetadataOf(const QByteArray& source, const QByteArray& picture, QSize size);
