#pragma once
// The mask list offered to the user: the two fixed entries ("(Défaut)", "(Aucun)"), every
// readable mask of the user's folder, then the shipped masks no user mask hides, each group by
// name. Each mask entry keeps its loaded document for later reads of the formula.

#include "platform/xml/XmlElement.h"
#include "plugins/rename/masks/MaskTemplate.h"

#include <QList>
#include <QString>
#include <memory>

struct TMaskEntry {
    QString Name;
    std::shared_ptr<const TXmlElement> Document;  // nullptr for the two fixed entries
    bool Shipped = false;                         // read-only: shipped with the program
};

class TMaskList {
public:
    static constexpr int DefaultIndex = 0;
    static constexpr int NoneIndex = 1;
    static constexpr int FirstMaskIndex = 2;

    // Empties the list, adds the two fixed entries and the mask files of Folders. Unreadable,
    // foreign and nameless files are skipped silently; a missing folder adds no mask.
    void Fill(const TMaskFolders& folders, const QString& defaultLabel, const QString& noneLabel);

    int Count() const { return int(m_entries.size()); }
    const TMaskEntry& At(int index) const { return m_entries.at(index); }
    QStringList Names() const;
    // The formula of the first mask of that name, letter case ignored; empty for the fixed
    // entries, for a name the list lacks and for a mask without formula.
    QString FormulaOf(const QString& name) const;
    // The index of the first mask of that name, letter case ignored; -1 when there is none.
    int IndexOf(const QString& name) const;

private:
    QList<TMaskEntry> m_entries;
};

// The formula of the mask named MaskName in Masks (see TMaskList::FormulaOf).
QString GetMaskFormula(const QString& maskName, const TMaskList& masks);
