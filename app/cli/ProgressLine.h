#pragma once
// A run's progress on a terminal: one line on standard error, drawn again in place as the
// plug-in reports (photos done of the total, photos per second, bytes, time left) and erased
// at the end, as rsync and the coreutils draw theirs. Nothing is drawn when standard error is
// no terminal (a file, a pipe, a cron job's mail). The counts come from the run's share of
// the step the plug-in reports, over the project's photos and bytes.

#include "pluginapi/PluginEvents.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QString>
#include <QTextStream>

struct TProgressFigures {
    qint64 Done = 0, Total = 0;            // photos
    qint64 BytesDone = 0, BytesTotal = 0;
    double PerSecond = 0;                  // photos
    qint64 SecondsLeft = -1;               // -1: not known yet
    int Step = -1, StepCount = -1;
};

// The line of Figures: Pattern's placeholders are done, total, rate, bytes done, bytes total
// and time left ("?" while unknown), with the step in front when the run has several.
QString ProgressText(const TProgressFigures& figures, const QString& pattern, const QLocale& locale);

class TProgressLine {
public:
    // Shown: whether a line is drawn at all (standard error is a terminal and no --quiet).
    TProgressLine(QTextStream& err, bool shown, QString pattern, QLocale locale, qint64 photos, qint64 bytes);

    bool Shown() const { return m_shown; }
    void Report(const TInformationGenerate& info);
    // Erases the line, so that a log line can take its place on the terminal; the next
    // report draws it again.
    void Clear();
    void Finish() { Clear(); }

private:
    void Draw();

    QTextStream& m_err;
    const bool m_shown;
    const QString m_pattern;
    const QLocale m_locale;
    TProgressFigures m_figures;
    QElapsedTimer m_started, m_drawn;
    bool m_visible = false;
};
