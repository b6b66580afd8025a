/*
 * Describes the date sources in one constant table and finds a source's row by a linear search.
 * The enum value is compared, not used as an index, so the lookup does not depend on the order of
 * the rows.
 */
#include "platform/phototime/DateSources.h"

#include <algorithm>

namespace {

const TDateSourceInfo Sources[] = {
    {TDateSource::DateTimeOriginal, "original", "DateSourceOriginal", "DateTimeOriginal"},
    {TDateSource::DateTimeDigitized, "digitized", "DateSourceDigitized", "DateTimeDigitized"},
    {TDateSource::Xmp, "xmp", "DateSourceXmp", "XMP"},
    {TDateSource::RawHeader, "raw", "DateSourceRaw", "en-tête du fichier raw"},
    {TDateSource::Container, "container", "DateSourceContainer", "conteneur vidéo"},
    {TDateSource::FileName, "filename", "DateSourceFileName", "nom du fichier"},
    {TDateSource::Sidecar, "sidecar", "DateSourceSidecar", "fichier JSON annexe"},
    {TDateSource::DateTime, "datetime", "DateSourceDateTime", "DateTime"},
    {TDateSource::FileTime, "filetime", "DateSourceFileTime", "date du fichier"},
    {TDateSource::None, "none", "DateSourceNone", "aucune date"},
};

}  // namespace

std::span<const TDateSourceInfo> DateSources() { return Sources; }

const TDateSourceInfo& DateSourceInfo(TDateSource source)
{
    // The search result is dereferenced without a test for the end, so each enumerator must have
    // its row: a source added to the enum needs one here as well.
    return *std::find_if(std::begin(Sources), std::end(Sources),
                         [source](const TDateSourceInfo& info) { return info.source == source; });
}
