#include "plugins/rename/engine/NameLinesAhead.h"

#include "plugins/rename/formula/VariableSubstitution.h"

TNameLinesAhead::TNameLinesAhead(QStringList photos, RegionalSettings rs) : m_photos(std::move(photos)), m_rs(std::move(rs)) {}

TNameLinesAhead::~TNameLinesAhead() = default;

QStringList TNameLinesAhead::Of(const QString& photo, const QSet<QString>& operands)
{
    if (!m_givenUp && (!m_ahead || operands != m_operands))
        Restart(operands);
    if (m_ahead) {
        ++m_served;
        // Read ahead, unless the worker found they take the full metadata reader.
        if (std::optional<std::optional<QStringList>> lines = m_ahead->Take(photo); lines && *lines)
            return **lines;
    }
    return *SourceLines(photo, m_rs, &operands, false);
}

void TNameLinesAhead::Restart(const QSet<QString>& operands)
{
    if (m_ahead && m_served < Ahead::Ahead && ++m_shortLived >= MaxShortLived)
        m_givenUp = true;  // masks change faster than a worker's reading can pay for itself
    m_ahead.reset();
    m_operands = operands;
    m_served = 0;
    if (m_givenUp)
        return;
    // The lines for these operands; the worker starts where the run takes its next photo.
    m_ahead = std::make_unique<Ahead>(m_photos, Ahead::EachFile([rs = m_rs, operands](const QString& path) {
                                          return SourceLines(path, rs, &operands, true);
                                      }),
                                      Ahead::TOrder::Follow);
}
