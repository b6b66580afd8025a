#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"

#include <QCollator>
#include <QDirIterator>

#include <algorithm>

void TMaskList::Fill(const QString& folder, const QString& defaultLabel, const QString& noneLabel)
{
    m_entries.clear();
    m_entries.append({defaultLabel, nullptr});
    m_entries.append({noneLabel, nullptr});
    const qsizetype first = m_entries.size();
    QDirIterator it(folder, {QStringLiteral("*.xml")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        try {
            std::shared_ptr<const TXmlElement> document = Xml::LoadFile(path);
            if (MaskTemplates::IsMaskDocument(*document))
                m_entries.append({MaskTemplates::ReadDocument(*document).Name, document});
        } catch (const std::exception&) {
            // An unreadable file is no mask; the user is not told.
        }
    }
    SortByName(first);
}

void TMaskList::SortByName(qsizetype first)
{
    // As a file manager lists names: letter case and accents aside, numbers by their value.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(m_entries.begin() + first, m_entries.end(),
                     [&collator](const TMaskEntry& a, const TMaskEntry& b) { return collator.compare(a.Name, b.Name) < 0; });
}

QStringList TMaskList::Names() const
{
    QStringList names;
    for (const TMaskEntry& e : m_entries)
        names << e.Name;
    return names;
}

QString TMaskList::FormulaOf(const QString& name) const
{
    for (int i = FirstMaskIndex; i < Count(); ++i)
        if (m_entries.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return MaskTemplates::ReadDocument(*m_entries.at(i).Document).Formula;
    return {};
}

QString GetMaskFormula(const QString& maskName, const TMaskList& masks) { return masks.FormulaOf(maskName); }
