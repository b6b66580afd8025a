#include "plugins/rename/engine/MaskChoice.h"
#include "platform/xml/XmlElement.h"

const TMaskAttributes FileMask{QStringLiteral("TypeFormula"), QStringLiteral("Formula")};
const TMaskAttributes FolderMask{QStringLiteral("TypeFormulaDir"), QStringLiteral("FormulaDir")};

TMaskChoice ParseMaskChoice(const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || c.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::Inherited;
    if (c.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::Own;
    if (c.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::None;
    if (c.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return TMaskChoice::Text;
    return TMaskChoice::Unknown;
}

std::optional<QString> ChosenFormula(TMaskChoice choice, const QString& name, const TMaskFormula& maskFormula)
{
    switch (choice) {
    case TMaskChoice::Own:
        return maskFormula ? maskFormula(name) : QString();
    case TMaskChoice::Text:
        return name;
    case TMaskChoice::None:
        return QString();
    case TMaskChoice::Inherited:
    case TMaskChoice::Unknown:
        break;
    }
    return std::nullopt;
}

QString ResolveFormula(const TXmlElement& element, const QString& inherited, const TMaskAttributes& attributes,
                       const TMaskFormula& maskFormula)
{
    const TMaskChoice choice = ParseMaskChoice(element.Attribute(attributes.Type));
    if (choice == TMaskChoice::Inherited)
        return inherited;
    return ChosenFormula(choice, element.Attribute(attributes.Name), maskFormula).value_or(QString());
}
