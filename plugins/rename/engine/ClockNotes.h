#pragma once
// Which photos a run named with a corrected clock, gathered per correction, so the plan and
// the log say once per camera by how much and for which photos.

#include "platform/clock/ClockCorrections.h"

#include <QSet>
#include <QStringList>
#include <vector>

class TClockNotes {
public:
    struct TLine {
        QString Camera;  // as the correction names it
        qint64 Offset = 0;
        QString TimeZone;
        QStringList Photos;  // in the order they were named, each once
    };

    // Photo's dates were put right by Correction.
    void Note(const QString& photo, const TClockCorrection& correction);
    const std::vector<TLine>& Lines() const { return m_lines; }

private:
    std::vector<TLine> m_lines;
    std::vector<TClockCorrection> m_corrections;  // the one of each line
    QSet<QString> m_noted;
};
