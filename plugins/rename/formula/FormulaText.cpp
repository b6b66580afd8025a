/*
 * Turns a typed formula into the compact form the parser works on, and finds the places where that
 * form can be split. Prepare checks characters, brackets and limits, upper-cases, replaces word
 * operators with one-character codes and drops blanks. TopLevelOperators and SplitArguments then
 * use Nesting to see only characters outside quotes and brackets. Quoted text passes through
 * unchanged in every step.
 */
#include "plugins/rename/formula/FormulaText.h"

#include "plugins/rename/formula/FormulaErrors.h"

#include <algorithm>

namespace FormulaText {
namespace {

bool IsAsciiLetter(QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

bool IsAllowedOutsideQuotes(QChar ch, const RegionalSettings& rs)
{
    // The codes "!", "@", "#" and "?" are not listed. Unless one is the decimal separator, outside
    // quotes they can come only from the replacements in Prepare.
    static const QString others = QStringLiteral(" \"();_*+-/<=>");
    return IsAsciiLetter(ch) || (ch >= u'0' && ch <= u'9') || others.contains(ch) || ch == rs.DecimalSeparator;
}

// Replaces Word outside quotes where it stands alone: between blanks or text ends, or
// between "(" and ")" or ")" and "(". Elsewhere it is part of a longer run and stays.
QString ReplaceWord(const QString& text, QStringView word, const QString& code)
{
    // Needed because a word that fills the whole text has no neighbour on either side, a case the
    // test for standing alone does not accept.
    if (text == word)
        return code;
    const QStringView view(text);
    const qsizetype n = text.size();
    QString out;
    qsizetype copied = 0;   // text before this position is in Out
    qsizetype scanned = 0;  // quotes before this position are counted in Quoted
    bool quoted = false;
    // A plain scan: the words are short and the texts are one line.
    auto next = [&](qsizetype from) {
        for (qsizetype i = from; i + word.size() <= n; ++i)
            if (text.at(i) == word.front() && view.sliced(i, word.size()) == word)
                return i;
        return qsizetype(-1);
    };
    for (qsizetype at = next(0); at >= 0; at = next(at + word.size())) {
        // Only the stretch since the last match is counted; an odd number of quotes flips the
        // state. This keeps the whole pass linear.
        quoted ^= (view.sliced(scanned, at - scanned).count(u'"') % 2) != 0;
        scanned = at;
        if (quoted)
            continue;
        const qsizetype end = at + word.size();
        const QChar before = at == 0 ? QChar() : text.at(at - 1);
        const QChar after = end == n ? QChar() : text.at(end);
        // The text ends read as null characters. In (A)OR(B) the word matches by its brackets,
        // while the OR in FOR has an F before it and stays.
        const bool alone = (before.isNull() && after == u' ') || (before == u' ' && after.isNull())
                           || (before == u' ' && after == u' ') || (before == u'(' && after == u')')
                           || (before == u')' && after == u'(');
        if (!alone)
            continue;
        out += view.sliced(copied, at - copied);
        out += code;
        copied = end;
    }
    // Any replacement moves this past 0, so 0 means the text is unchanged.
    if (copied == 0)
        return text;
    out += view.sliced(copied);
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
            // Read from right to left, ")" comes first and takes the depth to -1, and "(" brings
            // it back to 0. Testing for zero thus serves both directions.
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

QString AsciiUpper(QString text)
{
    for (QChar& ch : text)
        ch = QChar(AsciiUpperOf(ch.unicode()));
    return text;
}

// Removes blanks and all control characters, tabs and line ends included, from both ends. A text
// made only of these becomes empty.
QString TrimControls(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

QString Prepare(const QString& formula, const RegionalSettings& rs)
{
    // Checked before the scan, so an overlong text costs no further work. A text of exactly the
    // limit is accepted.
    if (formula.size() > MaxLength)
        throw EFormulaTooLongError(QString::number(MaxLength));
    QString text = formula;
    bool quoted = false;
    int depth = 0, deepest = 0;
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
            deepest = std::max(deepest, ++depth);
        else if (ch == u')')
            --depth;
        else
            ch = QChar(AsciiUpperOf(ch.unicode()));
    }
    // The depth limit is tested after the balance, so a formula that fails both reports its
    // brackets. An illegal character is reported before either.
    if (depth != 0)
        throw EBracketError();
    if (deepest > MaxDepth)
        throw EFormulaTooDeepError(QString::number(MaxDepth));

    // Runs after upper-casing, so and, And and AND all match, and before the blanks are removed,
    // since they show where a word stands alone. NOT X becomes TRUE?X: exclusive or with TRUE
    // reverses a truth value.
    text = ReplaceWord(text, u"AND", QStringLiteral("@"));
    text = ReplaceWord(text, u"XOR", QStringLiteral("?"));
    text = ReplaceWord(text, u"OR", QStringLiteral("#"));
    text = ReplaceWord(text, u"NOT", QStringLiteral("TRUE?"));

    // "<>" becomes "!" before the blanks go, so "< >" never becomes a "<>".
    QString out(text.size(), Qt::Uninitialized);
    // Each step writes at most one character for each one read, so a buffer of the input's length
    // is enough; it is cut to the written part at the end.
    QChar* write = out.data();
    quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'"')
            quoted = !quoted;
        if (!quoted && ch == u'<' && i + 1 < text.size() && text.at(i + 1) == u'>') {
            *write++ = u'!';
            ++i;
        } else if (quoted || ch != u' ') {
            *write++ = ch;
        }
    }
    out.truncate(write - out.constData());
    return out;
}

// Each entry holds a position and a group: 0 for + and -, 1 for comparisons and logical codes, 2
// for * and /. A+B*(C-D) gives {1, 0} and {3, 2}; the minus lies inside brackets and is left out.
// A leading sign is listed too, at position 0.
QList<TopLevelOperator> TopLevelOperators(QStringView text)
{
    QList<TopLevelOperator> operators;
    Nesting nesting;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!nesting.Next(text.at(i)))
            continue;
        switch (text.at(i).unicode()) {
        case u'+': case u'-': operators.append({i, 0}); break;
        case u'!': case u'#': case u'<': case u'=': case u'>': case u'?': case u'@': operators.append({i, 1}); break;
        case u'*': case u'/': operators.append({i, 2}); break;
        default: break;
        }
    }
    // The scan ran from the end, so this puts the operators in left-to-right order.
    std::reverse(operators.begin(), operators.end());
    return operators;
}

// Cuts at each ";" outside quotes and brackets: 1;F(2;3) gives 1 and F(2;3). The pieces are views,
// valid only while the caller's text lives. Empty text gives no pieces, and a leading ";" gives an
// empty first piece.
QList<QStringView> SplitArguments(QStringView text)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        Nesting nesting;
        qsizetype cut = -1;
        // The last character is not tested as a cut, so a closing ";" stays in its piece: 1;2;
        // gives 1 and 2; as the two pieces.
        for (qsizetype i = start; i < n - 1 && cut < 0; ++i)
            if (nesting.Next(text.at(i)) && text.at(i) == u';')
                cut = i;
        if (cut < 0) {
            pieces << text.sliced(start);
            break;
        }
        pieces << text.sliced(start, cut - start);
        start = cut + 1;
    }
    return pieces;
}

// Tells whether a value would remain a single argument when placed in a list. A ";" outside quotes
// rejects it even within brackets, so F(1;2) fails while "1;2" in quotes passes. Empty values,
// open quotes and unequal bracket counts fail too.
bool IsWholeArgument(const QString& value)
{
    bool quoted = false;
    int depth = 0;
    for (const QChar ch : value) {
        if (ch == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == u';')
            return false;
        else if (ch == u'(' || ch == u')')
            depth += ch == u'(' ? 1 : -1;
    }
    return !value.isEmpty() && !quoted && depth == 0;
}

}  // namespace FormulaText
