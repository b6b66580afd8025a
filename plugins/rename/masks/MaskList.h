#pragma once
// The mask list offered to the user: the two fixed entries ("(Défaut)", "(Aucun)") and then
// every readable mask of the templates folder, sorted by name as the user's language sorts.
// Each mask entry keeps its loaded document for later reads of the formula.

#include "platform/xml/XmlElement.h"

#include <QList>
#include <QString>
#include <memory>

struct TMaskEntry {
    QString Name;
    std::shared_ptr<const TXmlElement> Document;  // nullptr for the two fixed entries
};

class TMaskList {
public:
    static constexpr int DefaultIndex = 0;
    static constexpr int NoneIndex = 1;
    static constexpr int FirstMaskIndex = 2;

    // Empties the list, adds the two fixed entries and every mask file of Folder. Unreadable,
    // foreign and nameless files are skipped silently; a missing folder adds no mask.
    void Fill(const QString& folder, const QString& defaultLabel, const QString& noneLabel);

    int Count() const { return int(m_entries.size()); }
    const TMaskEntry& At(int index) const { return m_entries.at(index); }
    QStringList Names() const;
    // The formula of the first mask of that name, letter case ignored; empty for the fixed
    // entries, for a name the list lacks and for a mask without formula.
    QString FormulaOf(const QString& name) const;

private:
    // Sorts the masks from First on by name (the fixed entries stay first).
    void SortByName(qsizetype first);

    QList<TMaskEntry> m_entries;
};

// The formula of the mask named MaskName in Masks (see TMaskList::FormulaOf).
QString GetMaskFormula(const QString& maskName, const TMaskList& masks);
