#pragma once
// Character rules shared by the document readers of this folder.

#include <QByteArray>

namespace Xml {

inline bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character a reference at In[I] ("&#233;", "&#xE9;") stands for; End receives the
// position after its ";". False when no well-formed reference starts there.
bool ReadCharReference(const QByteArray& in, qsizetype i, char32_t& code, qsizetype& end);

} // namespace Xml
