#pragma once
// The names met so far in one start tag or one values list, to tell a name given twice. A few
// names are searched one by one, as most tags hold; beyond that they are hashed, so that a tag
// of any width is read and written in linear time.

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>

namespace Xml {

template <class TView>
class TNameSet {
public:
    // False when Name was added before (exact spelling).
    bool Add(TView name)
    {
        if (m_few.size() < FewMaximum) {
            if (std::find(m_few.cbegin(), m_few.cend(), name) != m_few.cend())
                return false;
            m_few.push_back(name);
            return true;
        }
        if (m_many.isEmpty())
            m_many = QSet<TView>(m_few.cbegin(), m_few.cend());
        const qsizetype before = m_many.size();
        m_many.insert(name);
        return m_many.size() != before;
    }
    void Clear()
    {
        m_few.clear();
        m_many.clear();
    }

private:
    static constexpr qsizetype FewMaximum = 16;
    QVarLengthArray<TView, FewMaximum> m_few;
    QSet<TView> m_many;
};

} // namespace Xml
