#pragma once
// Values lists: ordered name=value lines, the per-node parameters and project settings of a
// plug-in. They travel either as a QStringList or as one text with the lines joined by CR LF.
// Names are looked up without regard to letter case; a value is everything after the first
// "=", so a value may itself contain "=".

#include <QString>
#include <QStringList>

namespace ValuesList {

// The value that marks a name whose value differs across the selected nodes.
inline const QString DifferingMarker = QString(QChar(1));

QStringList FromText(const QString& text);  // splits at CR LF (a lone LF or CR also ends a line)
// The same lines as views into Text, for readers that copy nothing (valid while Text lives).
QList<QStringView> LineViews(QStringView text);
QString ToText(const QStringList& lines);   // joins with CR LF

QString NameOf(const QString& line);   // the part before the first "=" (the whole line without one)
QString ValueOf(const QString& line);  // the part after the first "=" (empty without one)
QStringView NameOf(QStringView line);
QStringView ValueOf(QStringView line);

int IndexOfName(const QStringList& lines, const QString& name);  // -1 when absent
QString Value(const QStringList& lines, const QString& name);    // empty when absent

// Sets name's value: replaces the first line of that name or appends one. An empty value
// removes the line instead, as string lists always did.
void SetValue(QStringList& lines, const QString& name, const QString& value);

// A Boolean value as the files write it: "-1" (or any non-zero number) and "True" are true,
// "0" and "False" false, letter case ignored; anything else gives DefaultValue.
bool ReadBoolean(const QString& text, bool defaultValue);

} // namespace ValuesList
