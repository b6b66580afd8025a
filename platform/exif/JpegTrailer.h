#pragma once
// The bytes a JPEG file holds after its picture's end-of-image marker: a phone's motion-photo
// clip, a maker's trailer, the previews of a multi-picture file, IPTC blocks some tools keep
// there. A picture made anew (a lossless turn) ends at its own marker, so they are carried
// over, with every offset into them kept true.
//
// Two kinds of offsets lead there. A motion photo's XMP counts from the file's end (the camera
// namespace's MicroVideoOffset; the container directory's item lengths, laid from the end):
// they stay true as long as the trailer is copied whole. The multi-picture index (APP2 "MPF")
// counts from its own header, near the file's start: it is moved by the change of length.

#include <QByteArray>
#include <QByteArrayView>

// The bytes after Jpeg's picture; empty when there are none or its end cannot be found.
QByteArrayView JpegTrailer(QByteArrayView jpeg);

// Whether Jpeg's trailer can follow another picture of the same photo with what its offsets
// and items say still true: false when an offset reaches before the trailer (into the picture
// itself), when the container directory gives its primary picture's length (which the new
// picture's would falsify), or when it holds a picture bound to the primary's pixels (a depth
// or gain map, which would no longer match a turned picture). True when there is no trailer.
bool TrailerCanMove(QByteArrayView jpeg);

// Picture, the same photo's picture made anew from Source's (a whole JPEG file), followed by
// Source's trailer, with the multi-picture index of Picture's APP2 moved to where the trailer
// now lies. Picture unchanged when Source has no trailer.
QByteArray WithTrailerOf(QByteArrayView source, const QByteArray& picture);
