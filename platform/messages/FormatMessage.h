#pragma once
// The message texts' placeholders: "%s" and "%d" take the arguments in order, "%%" is a
// percent sign. A placeholder beyond the arguments stays as written, so a translation with one
// too many shows where it went wrong instead of losing words.

#include <QString>
#include <QStringList>

QString FormatMessage(const QString& pattern, const QStringList& arguments);
