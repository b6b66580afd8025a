/*
 * Decides whether a text can serve as an XML name, and refuses with an exception a list of values
 * holding a name that cannot. The list check relies on the name check, which tests whole code
 * points against two character classes, one for the first character and a wider one for the rest.
 */
#include "platform/errors/Errors.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"

namespace Xml {

namespace {

// The NameStartChar and NameChar classes of XML 1.0 (fifth edition).
bool IsNameStart(char32_t c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNamePart(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F)
        || (c >= 0x203F && c <= 0x2040);
}

} // namespace

bool IsName(QStringView name)
{
    if (name.isEmpty())
        return false;
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        // Beyond U+FFFF a character takes two units: D800 DC00 is joined into 0x10000, which the
        // classes accept, and the extra step skips its second half. A surrogate without its
        // partner fails the name.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i].unicode(), name[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c))
            return false;
        if (!(first ? IsNameStart(c) : IsNamePart(c)))
            return false;
        // From here the wider class applies, so "a-1" passes while "-a1" fails at its first
        // character.
        first = false;
    }
    return true;
}

void CheckValueNames(QStringView valuesText)
{
    for (QStringView line : ValuesList::LineViews(valuesText)) {
        const QStringView name = ValuesList::NameOf(line);
        // Blank-free empty lines pass, but a non-empty line whose name is empty throws, since
        // IsName refuses an empty text.
        if (!line.isEmpty() && !IsName(name))
            throw EMarrowbyError(
                QStringLiteral("Le nom de valeur \"%1\" ne peut pas être enregistré dans un fichier projet : un nom "
                               "commence par une lettre ou \"_\" et ne contient ni blanc ni signe de ponctuation "
                               "autre que \"-\", \".\", \"_\" et \":\"")
                    .arg(name.toString()));
    }
}

} // namespace Xml
