#include "plugins/rename/formula/UniqueNumber.h"

#include "platform/regional/Pictures.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

QString Candidate(const TUniqueNumberRequest& request, const QString& number)
{
    const qsizetype at = std::clamp<qsizetype>(request.Position, 0, request.Text.size());
    return request.Text.left(at) + number + request.Text.mid(at);
}

// The names already in the folder. The candidate is looked for as a plain substring, so
// characters such as "*", "?" or "[" in it mean themselves.
class TakenNames {
public:
    explicit TakenNames(const QString& folder)
        : names(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {}

    bool Contains(const QString& candidate) const
    {
#ifdef Q_OS_WIN
        constexpr Qt::CaseSensitivity fileSystemCase = Qt::CaseInsensitive;
#else
        constexpr Qt::CaseSensitivity fileSystemCase = Qt::CaseSensitive;
#endif
        return std::any_of(names.begin(), names.end(),
                           [&](const QString& name) { return name.contains(candidate, fileSystemCase); });
    }

private:
    QStringList names;
};

}  // namespace

QString PreviewUniqueNumber(const TUniqueNumberRequest& request)
{
    return Candidate(request, QString(request.Picture.size(), u'*'));
}

QString FindUniqueNumber(const QString& folder, const TUniqueNumberRequest& request, const RegionalSettings& rs)
{
    const TakenNames taken(folder);
    const QString picture = request.Picture.isEmpty() ? QStringLiteral("0") : request.Picture;
    const double bound = std::pow(10.0, double(picture.size()));
    qint64 number = request.Start;
    QString candidate;
    do {
        const QString previous = candidate;
        candidate = Candidate(request, FormatFloat(picture, double(number), rs));
        if (number != request.Start && candidate == previous) {  // the first one has nothing to repeat
            // The picture does not show the number (quoted text only): every further pictured
            // candidate is this taken one, so go straight to where the plain count begins
            // instead of trying up to 10^length identical names.
            number = bound < 9.0e18 ? std::max(number, qint64(bound)) : number;
            break;
        }
        ++number;
        if (!taken.Contains(candidate))
            return candidate;
    } while (double(number) < bound);
    do {
        candidate = Candidate(request, QString::number(number));
        ++number;
    } while (taken.Contains(candidate));
    return candidate;
}
