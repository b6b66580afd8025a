#pragma once
// The wizard's list of codes: every name a formula can use, in groups (file, system, photo,
// date taken, EXIF, functions and operators, the mask's own variables), each row with an example taken
// from the sample file. Texts are cut to CodeTextMax characters.

#include "platform/regional/RegionalSettings.h"
#include "plugins/rename/masks/MaskTemplate.h"

#include <QList>
#include <QString>

class TMessageRegistry;

inline constexpr int CodeTextMax = 50;

struct TCodeRow {
    QString Name, Example, Code;
};

struct TCodeGroup {
    QString Key;   // the message key of its caption: FileInfos, SystemInfos, PhotoInfos ...
    QString Name;  // the caption
    QList<TCodeRow> Rows;
};

// The groups for SourceFile, without the variables: the file group, the system group, the
// photo group (when SourceFile opens as a picture), the date taken's group (when it is a
// file), the EXIF group (when it carries EXIF data) and the functions.
QList<TCodeGroup> BuildCodeGroups(const QString& sourceFile, const TMessageRegistry& messages,
                                  const RegionalSettings& rs);
// The variables group: one row per variable with a caption.
TCodeGroup VarsGroup(const QList<TMaskVar>& vars, const TMessageRegistry& messages);

// An EXIF tag's description: its name with a blank before each capital that follows another
// character than a capital (DateTimeOriginal: "Date Time Original").
QString TagDescription(const QString& tagName);
