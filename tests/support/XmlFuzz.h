#pragma once
// Seeded mutations of XML texts for the readers' fuzz tests. The seed is fixed, so a failure
// can be replayed; MBT_XML_FUZZ_RUNS sets the number of runs (long runs) and
// MBT_XML_FUZZ_SEED another seed.

#include <QByteArray>
#include <QRandomGenerator>
#include <iterator>

namespace XmlFuzz {

inline int Runs(int shortRuns)
{
    return qEnvironmentVariableIsSet("MBT_XML_FUZZ_RUNS") ? qEnvironmentVariableIntValue("MBT_XML_FUZZ_RUNS") : shortRuns;
}

inline QRandomGenerator Random()
{
    return QRandomGenerator(qEnvironmentVariableIsSet("MBT_XML_FUZZ_SEED")
                                ? quint32(qEnvironmentVariableIntValue("MBT_XML_FUZZ_SEED"))
                                : 20051225u);
}

// One to three edits: a byte dropped, a piece of XML put in, a slice repeated, a byte changed.
inline QByteArray Mutate(QByteArray text, QRandomGenerator& random)
{
    static const char* const Pieces[] = {
        "<", ">", "/>", "</", "&", ";", "\"", "'", "=", " ", "\r\n", "&amp;", "&QUOT;", "&nbsp;", "&#x1B;",
        "&#xD800;", "&#xFFFE;", "&#xFDD0;", "&#xE01B;", "&#10;", "&#0;", "&#x110000;", "&#xZZ;", "\xEF\xB7\x90",
        "\xE9", "\xCE\xA9", "<![CDATA[", "]]>", "<!--", "-->", "<Items>", "</Items>", "<Values File=\"a\" Menu=\"-1\">",
        "</Values>", "<Values Menu=\"0\" Rotate=\"3\"/>", " Menu=\"True\"", " Rotate=\"-1\"", " a:b=\"1\"",
        " xmlns=\"u\"", "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    };
    const int edits = random.bounded(1, 4);
    for (int i = 0; i < edits; ++i) {
        const int at = text.isEmpty() ? 0 : random.bounded(int(text.size()));
        switch (random.bounded(4)) {
        case 0:
            text.remove(at, random.bounded(1, 4));
            break;
        case 1:
            text.insert(at, Pieces[random.bounded(int(std::size(Pieces)))]);
            break;
        case 2:
            if (!text.isEmpty())
                text.insert(at, text.mid(random.bounded(int(text.size())), random.bounded(1, 40)));
            break;
        default:
            if (!text.isEmpty())
                text[at] = char(random.bounded(256));
            break;
        }
    }
    return text;
}

} // namespace XmlFuzz
