#pragma once
// The names under which EXIF tags are shown and looked up. Exiv2's short names are not unique
// (the main image and its thumbnail both carry ResolutionUnit) and differ from the names the
// program has always used, so tags are named by their group and number.

#include <QString>
#include <string>

// The name of tag Tag in Exiv2's group Group (Image, Photo, GPSInfo, Iop, Thumbnail or a maker
// note's group); ExivName is Exiv2's own name, used where the program has none of its own.
QString ExifTagName(const std::string& group, quint16 tag, const std::string& exivName);

// Where a group's tags stand in the tag list: main image, EXIF, GPS, interoperability,
// thumbnail, then everything else (maker notes, sub-images).
int ExifGroupRank(const std::string& group);
