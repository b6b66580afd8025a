#include "plugins/rename/engine/ClockNotes.h"

void TClockNotes::Note(const QString& photo, const TClockCorrection& correction)
{
    // A conflict names a photo a second time: it was still corrected once.
    if (m_noted.contains(photo))
        return;
    m_noted.insert(photo);
    size_t i = 0;
    while (i < m_corrections.size() && !(m_corrections[i] == correction))
        ++i;
    if (i == m_corrections.size()) {
        m_corrections.push_back(correction);
        m_lines.push_back({correction.Name.isEmpty() ? correction.Camera.Label() : correction.Name.trimmed(),
                           correction.Offset, correction.TimeZone, {}});
    }
    m_lines[i].Photos << photo;
}
