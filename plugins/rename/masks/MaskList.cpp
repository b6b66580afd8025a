#include "plugins/rename/masks/MaskList.h"
#include "plugins/rename/masks/MaskTemplate.h"
#include "platform/xml/Xml.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// The readable masks of Folder, by name.
QList<TMaskEntry> MasksIn(const QString& folder, bool shipped)
{
    QList<TMaskEntry> masks;
    if (folder.isEmpty())
        return masks;
    QDirIterator it(folder, {QStringLiteral("*.xml")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        try {
            std::shared_ptr<const TXmlElement> document = Xml::LoadFile(path);
            if (MaskTemplates::IsMaskDocument(*document))
                masks.append({MaskTemplates::ReadDocument(*document).Name, document, shipped});
        } catch (const std::exception&) {
            // An unreadable file is no mask; the user is not told.
        }
    }
    QCollator collator;
    // As a file manager lists names: letter case and accents aside, numbers by their value.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(masks.begin(), masks.end(),
                     [&collator](const TMaskEntry& a, const TMaskEntry& b) { return collator.compare(a.Name, b.Name) < 0; });
    return masks;
}

} // namespace

void TMaskList::Fill(const TMaskFolders& folders, const QString& defaultLabel, const QString& noneLabel)
{
    m_entries.clear();
    m_entries.append({defaultLabel, nullptr});
    m_entries.append({noneLabel, nullptr});
    m_entries.append(MasksIn(folders.User, false));
    // The same folder twice (the data tree where the user's folder is) lists its masks once.
    if (QFileInfo(folders.Shipped).canonicalFilePath() == QFileInfo(folders.User).canonicalFilePath() &&
        QFileInfo(folders.User).exists())
        return;
    for (const TMaskEntry& mask : MasksIn(folders.Shipped, true))
        if (IndexOf(mask.Name) < 0)
            m_entries.append(mask);
}

QStringList TMaskList::Names() const
{
    QStringList names;
    for (const TMaskEntry& e : m_entries)
        names << e.Name;
    return names;
}

int TMaskList::IndexOf(const QString& name) const
{
    for (int i = FirstMaskIndex; i < Count(); ++i)
        if (m_entries.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TMaskList::FormulaOf(const QString& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? QString() : MaskTemplates::ReadDocument(*m_entries.at(index).Document).Formula;
}

QString GetMaskFormula(const QString& maskName, const TMaskList& masks) { return masks.FormulaOf(maskName); }
