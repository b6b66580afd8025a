/*
 * Turns a plug-in's step and percentage reports into counts, a rate and a time left, and redraws
 * them in place on one terminal line. Report updates the figures kept between calls, Draw writes
 * them through ProgressText, and Clear erases the line so that other output can take its place.
 * Rate and time left are averages since construction, when the clock starts.
 */
#include "app/cli/ProgressLine.h"
#include "platform/messages/FormatMessage.h"

#include <cmath>

namespace {

constexpr qint64 RedrawMilliseconds = 100;  // often enough to look alive, rarely enough to cost nothing
const QLatin1String EraseLine("\r\x1b[K");

QString Duration(qint64 seconds)
{
    if (seconds < 0)
        return QStringLiteral("?");
    // 3725 seconds give 1:02:05 and 65 seconds give 1:05; hours appear only when there are some.
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return h ? QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'))
             : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ProgressText(const TProgressFigures& f, const QString& pattern, const QLocale& locale)
{
    const QString line = FormatMessage(
        pattern, {QString::number(f.Done), QString::number(f.Total), locale.toString(f.PerSecond, 'f', 1),
                  locale.formattedDataSize(f.BytesDone), locale.formattedDataSize(f.BytesTotal), Duration(f.SecondsLeft)});
    return f.StepCount > 1 ? QStringLiteral("[%1/%2] ").arg(f.Step).arg(f.StepCount) + line : line;
}

TProgressLine::TProgressLine(QTextStream& err, bool shown, QString pattern, QLocale locale, qint64 photos, qint64 bytes)
    : m_err(err), m_shown(shown), m_pattern(std::move(pattern)), m_locale(std::move(locale))
{
    m_figures.Total = photos;
    m_figures.BytesTotal = bytes;
    m_started.start();
}

void TProgressLine::Report(const TInformationGenerate& info)
{
    // A negative step or percentage means not given: the figure known before stays.
    if (!m_shown || (info.Step < 0 && info.Percent < 0))
        return;
    if (info.Step >= 0)
        m_figures.Step = info.Step;
    if (info.StepCount >= 0)
        m_figures.StepCount = info.StepCount;
    if (info.Percent >= 0) {
        // Each step walks every item: the last step's share is the run's.
        const double share = qBound(0, info.Percent, 100) / 100.0;
        m_figures.Done = qint64(std::llround(share * double(m_figures.Total)));
        m_figures.BytesDone = qint64(std::llround(share * double(m_figures.BytesTotal)));
    }
    const double seconds = double(m_started.elapsed()) / 1000.0;
    // With 200 photos, 25 percent after 10 seconds makes 50 done, 5 per second and 30 seconds
    // left; while no photo is done the rate is zero and the time left unknown.
    m_figures.PerSecond = seconds > 0 ? double(m_figures.Done) / seconds : 0;
    m_figures.SecondsLeft = m_figures.PerSecond > 0
                                ? qint64(std::llround(double(m_figures.Total - m_figures.Done) / m_figures.PerSecond))
                                : -1;
    // The first report is drawn at once, the next ones at most every RedrawMilliseconds.
    if (!m_visible || !m_drawn.isValid() || m_drawn.elapsed() >= RedrawMilliseconds)
        Draw();
}

void TProgressLine::Draw()
{
    m_err << EraseLine << ProgressText(m_figures, m_pattern, m_locale);
    m_err.flush();
    m_visible = true;
    m_drawn.start();
}

void TProgressLine::Clear()
{
    if (!m_visible)
        return;
    m_err << EraseLine;
    m_err.flush();
    // With the line gone, the next Report draws at once, whatever the time since the last drawing.
    m_visible = false;
}
