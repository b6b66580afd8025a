#include "plugins/rename/formula/FormulaText.h"

#include "plugins/rename/formula/FormulaErrors.h"

namespace FormulaText {
namespace {

bool IsAsciiLetter(QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

bool IsAllowedOutsideQuotes(QChar ch, const RegionalSettings& rs)
{
    static const QString others = QStringLiteral(" \"();_*+-/<=>");
    return IsAsciiLetter(ch) || (ch >= u'0' && ch <= u'9') || others.contains(ch) || ch == rs.DecimalSeparator;
}

// Replaces Word outside quotes where it stands alone: between blanks or text ends, or
// between "(" and ")" or ")" and "(". Elsewhere it is part of a longer run and stays.
QString ReplaceWord(const QString& text, QLatin1StringView word, const QString& code)
{
    if (text == word)
        return code;
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = text.at(i);
        if (ch == u'"')
            quoted = !quoted;
        if (quoted || !QStringView(text).sliced(i).startsWith(word)) {
            out += ch;
            ++i;
            continue;
        }
        const qsizetype end = i + word.size();
        const QChar before = i == 0 ? QChar() : text.at(i - 1);
        const QChar after = end == n ? QChar() : text.at(end);
        const bool alone = (before.isNull() && after == u' ') || (before == u' ' && after.isNull())
                           || (before == u' ' && after == u' ') || (before == u'(' && after == u')')
                           || (before == u')' && after == u'(');
        out += alone ? code : QString(word);
        i = end;
    }
    return out;
}

// Follows quotes and brackets over a text, one character at a time, in either direction:
// only whether the depth is zero matters.
class Nesting {
public:
    // True when Ch stands outside quotes at depth zero and is neither a quote nor a bracket.
    bool Next(QChar ch)
    {
        if (ch == u'"') {
            quoted = !quoted;
            return false;
        }
        if (quoted)
            return false;
        if (ch == u'(' || ch == u')') {
            depth += ch == u'(' ? 1 : -1;
            return false;
        }
        return depth == 0;
    }

private:
    bool quoted = false;
    int depth = 0;
};

}  // namespace

QString Prepare(const QString& formula, const RegionalSettings& rs)
{
    QString text = formula;
    bool quoted = false;
    int depth = 0;
    for (QChar& ch : text) {
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (!IsAllowedOutsideQuotes(ch, rs))
            throw EIllegalCharacterError(QString(ch));
        if (ch == u'(')
            ++depth;
        else if (ch == u')')
            --depth;
        else if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - ('a' - 'A'));
    }
    if (depth != 0)
        throw EBracketError();

    text = ReplaceWord(text, QLatin1StringView("AND"), QStringLiteral("@"));
    text = ReplaceWord(text, QLatin1StringView("XOR"), QStringLiteral("?"));
    text = ReplaceWord(text, QLatin1StringView("OR"), QStringLiteral("#"));
    text = ReplaceWord(text, QLatin1StringView("NOT"), QStringLiteral("TRUE?"));

    // "<>" becomes "!" before the blanks go, so "< >" never becomes a "<>".
    QString out;
    out.reserve(text.size());
    quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'"')
            quoted = !quoted;
        if (!quoted && ch == u'<' && i + 1 < text.size() && text.at(i + 1) == u'>') {
            out += u'!';
            ++i;
        } else if (quoted || ch != u' ') {
            out += ch;
        }
    }
    return out;
}

qsizetype LastTopLevel(const QString& text, const QString& set)
{
    Nesting nesting;
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (nesting.Next(text.at(i)) && set.contains(text.at(i)))
            return i;
    return -1;
}

QStringList SplitArguments(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        Nesting nesting;
        qsizetype cut = -1;
        for (qsizetype i = start; i < n - 1 && cut < 0; ++i)
            if (nesting.Next(text.at(i)) && text.at(i) == u';')
                cut = i;
        if (cut < 0) {
            pieces << text.mid(start);
            break;
        }
        pieces << text.mid(start, cut - start);
        start = cut + 1;
    }
    return pieces;
}

}  // namespace FormulaText
