/*
 * Registers seven built-in functions with a parser as lambdas that take their arguments as text
 * and write a text result. Those that convert numbers use the parser's regional settings.
 * Positions count from 1, so the code shifts them to and from Qt's 0-based indexes.
 */
#include "plugins/rename/formula/BuiltinFunctions.h"

#include "plugins/rename/formula/FormulaValues.h"
#include "plugins/rename/formula/LineParser.h"

#include <QRandomGenerator>

using namespace FormulaValues;

void RegisterBuiltinFunctions(TLineParser& parser)
{
    // Some lambdas capture this by reference, so the settings must outlive every call of those
    // functions.
    const RegionalSettings& rs = parser.Regional();
    parser.AddFunction(QStringLiteral("strcat"), 2, [](const QStringList& a, QString& result) {
        result = Concatenate(a[0], a[1]);
    });
    parser.AddFunction(QStringLiteral("strlen"), 1, [](const QStringList& a, QString& result) {
        // The two enclosing quotes are not counted: "abc" is five characters long and gives 3.
        result = QString::number(a[0].size() - 2);
    });
    parser.AddFunction(QStringLiteral("strins"), 3, [&rs](const QStringList& a, QString& result) {
        // Inserted before the character at the position: below 1 at the start, beyond the end appended.
        const qsizetype position = ToInteger(a[2], rs);  // widened: the smallest integer minus 1 still counts
        result = Content(a[1]);
        result.insert(std::clamp<qsizetype>(position - 1, 0, result.size()), Content(a[0]));
    });
    parser.AddFunction(QStringLiteral("strdel"), 3, [&rs](const QStringList& a, QString& result) {
        const int position = ToInteger(a[1], rs);
        const int count = ToInteger(a[2], rs);
        result = Content(a[0]);
        // A position outside the text or a count below 1 leaves the content unchanged. A count
        // past the end removes the rest: position 2, count 100 turns abcd into a.
        if (position >= 1 && position <= result.size() && count > 0)
            result.remove(position - 1, count);
    });
    parser.AddFunction(QStringLiteral("strpos"), 2, [](const QStringList& a, QString& result) {
        const QString needle = Content(a[0]);
        // indexOf gives -1 when nothing is found, so adding 1 yields 0. An empty needle would be
        // found at index 0 and give 1, hence the separate test.
        result = QString::number(needle.isEmpty() ? 0 : Content(a[1]).indexOf(needle) + 1);
    });
    parser.AddFunction(QStringLiteral("random"), 0, [&rs](const QStringList&, QString& result) {
        result = Number(QRandomGenerator::global()->generateDouble(), rs);
    });
    parser.AddFunction(QStringLiteral("abs"), 1, [](const QStringList& a, QString& result) {
        // Works on the text alone, so the digits keep their exact form.
        result = a[0].startsWith(u'-') ? a[0].mid(1) : a[0];
    });
}
