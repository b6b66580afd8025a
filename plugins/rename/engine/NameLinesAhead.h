#pragma once
// The disk's part of each photo's name (file, EXIF and picture lines) read a few photos ahead
// of a run on a worker thread, while the run copies the photo before: a run names photo after
// photo with the same mask, so the lines it will want next are known. A photo whose lines
// need the full metadata reader is read by the run itself, and so is every photo once masks
// change too often for reading ahead to pay.

#include "platform/files/ReadAhead.h"
#include "platform/regional/RegionalSettings.h"

#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

class TNameLinesAhead {
public:
    // Photos: the run's photos in its order.
    TNameLinesAhead(QStringList photos, RegionalSettings rs);
    ~TNameLinesAhead();
    TNameLinesAhead(const TNameLinesAhead&) = delete;
    TNameLinesAhead& operator=(const TNameLinesAhead&) = delete;

    // The lines of Photo for a formula of these Operands (a TSourceLinesFn).
    QStringList Of(const QString& photo, const QSet<QString>& operands);

private:
    using Ahead = TReadAhead<std::optional<QStringList>>;
    static constexpr int MaxShortLived = 4;

    void Restart(const QSet<QString>& operands);

    const QStringList m_photos;
    const RegionalSettings m_rs;
    QSet<QString> m_operands;      // those the worker reads for
    std::unique_ptr<Ahead> m_ahead;
    int m_served = 0;              // photos the current worker answered for
    int m_shortLived = 0;          // workers dropped before they answered for Ahead photos
    bool m_givenUp = false;
};
