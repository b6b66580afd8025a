/*
 * Splits text into name=value lines, joins them again, and looks up or changes the value of a
 * name. LineViews does the splitting for FromText, and IndexOfName does the lookup for Value and
 * SetValue. The QStringView functions return views into their argument, while the QString
 * overloads copy the result.
 */
#include "platform/values/ValuesList.h"


namespace ValuesList {

QList<QStringView> LineViews(QStringView text)
{
    QList<QStringView> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair so that it does not end a second, empty line.
        // "a=1\r\n\r\nb=2" gives "a=1", an empty line and "b=2".
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)  // a final line end does not start another line
        lines << text.mid(start);
    return lines;
}

QStringList FromText(const QString& text)
{
    QStringList lines;
    for (QStringView line : LineViews(text))
        lines << line.toString();
    return lines;
}

QString ToText(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QStringView NameOf(QStringView line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

QStringView ValueOf(QStringView line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QStringView() : line.mid(eq + 1);
}

QString NameOf(const QString& line) { return NameOf(QStringView(line)).toString(); }
QString ValueOf(const QString& line) { return ValueOf(QStringView(line)).toString(); }

// A line without "=" is never found here, although NameOf returns the whole of such a line as its
// name.
int IndexOfName(const QStringList& lines, const QString& name)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Value(const QStringList& lines, const QString& name)
{
    const int i = IndexOfName(lines, name);
    return i < 0 ? QString() : ValueOf(lines.at(i));
}

void SetValue(QStringList& lines, const QString& name, const QString& value)
{
    const int i = IndexOfName(lines, name);
    if (value.isEmpty()) {
        if (i >= 0)
            lines.removeAt(i);
    } else if (i >= 0) {
        // The line is rebuilt with the name as the caller spells it, so the letter case of the old
        // line may change; its position stays.
        lines[i] = name + QLatin1Char('=') + value;
    } else {
        lines.append(name + QLatin1Char('=') + value);
    }
}

bool ReadBoolean(const QString& text, bool defaultValue)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Text that is no number, or one too large for 64 bits, leaves ok false and gives the default.
    return ok ? n != 0 : defaultValue;
}

} // namespace ValuesList
