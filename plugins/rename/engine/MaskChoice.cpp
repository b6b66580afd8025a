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
    return TMaskChoice::Unknown;
}

QString ResolveFormula(const TXmlElement& element, const QString& inherited, const TMaskAttributes& attributes,
                       const TMaskFormula& maskFormula)
{
    switch (ParseMaskChoice(element.Attribute(attributes.Type))) {
    case TMaskChoice::Inherited:
        return inherited;
    case TMaskChoice::Own:
        return maskFormula ? maskFormula(element.Attribute(attributes.Name)) : QString();
    case TMaskChoice::None:
    case TMaskChoice::Unknown:
        break;
    }
    return {};
}
