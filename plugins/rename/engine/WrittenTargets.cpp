#include "plugins/rename/engine/WrittenTargets.h"
#include "plugins/rename/engine/Naming.h"

QString TWrittenTargets::Key(const QString& target) const
{
    // The whole path folds: a sibling folder spelt in another case is the same folder there.
    return m_folds && m_folds(RunPath::Folder(target)) ? target.toCaseFolded() : target;
}

void TWrittenTargets::insert(const QString& target, const QString& source) { m_written.insert(Key(target), {target, source}); }

bool TWrittenTargets::HasCaseTwin(const QString& target) const
{
    const auto written = m_written.constFind(Key(target));
    return written != m_written.constEnd() && written->Target != target;
}
