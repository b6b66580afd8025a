#pragma once
// Metadata carried over to a picture that a format's writer made from pixels: Qt's writers
// keep none of it (a TIFF turned as pixels would lose its EXIF, IPTC, XMP, ICC profile and
// Photoshop resources, and every page but the first).

#include <QByteArray>
#include <QList>
#include <optional>

// True for the formats (Qt's names) whose turned files get their metadata back: TIFF.
bool KeepsMetadataOnTurn(const QByteArray& format);

// Source, a TIFF file's bytes, with its pages' pixels replaced by Turned: one single-page TIFF
// per page of Source, in its order, as Qt's writer made them of the turned pixels. Each page
// keeps its own entries byte for byte (EXIF, GPS, IPTC, XMP, ICC profile, Photoshop
// resources, anything private), with Orientation 1 where it has one, the EXIF pixel
// dimensions of its turned size and, after a quarter turn, its X and Y resolutions
// exchanged; its layout (size, samples, compression, strips) is the written page's. Source's
// byte order is kept. Nothing when Source's structure cannot be carried whole (see
// ReadTiffFile) or its pages and Turned do not match.
std::optional<QByteArray> TurnedTiff(const QByteArray& source, const QList<QByteArray>& turned, bool quarterTurn);
