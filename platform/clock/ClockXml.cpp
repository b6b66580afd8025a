/*
 * Stores clock corrections as an XML element with one child per camera, and reads them back.
 * ToText and FromText run Write and FromDocument over a plain string instead of a whole document.
 * ReadCamera gets its values through a callback, so it does not depend on where they are kept. An
 * entry it refuses is skipped and the rest are still read.
 */
#include "platform/clock/ClockXml.h"
#include "platform/errors/Errors.h"

namespace ClockXml {

namespace {

const QString MakeAttr = QStringLiteral("Make"), ModelAttr = QStringLiteral("Model"),
              SerialAttr = QStringLiteral("Serial"), NameAttr = QStringLiteral("Name"),
              OffsetAttr = QStringLiteral("Offset"), TimeZoneAttr = QStringLiteral("TimeZone");

bool IsNamed(QStringView name, const QString& expected) { return name.compare(expected, Qt::CaseInsensitive) == 0; }

}  // namespace

void Write(Xml::TXmlWriter& writer, const TClockCorrections& corrections)
{
    // FromDocument takes a missing element for an empty set, so nothing needs to be written here.
    if (corrections.IsEmpty())
        return;
    writer.StartElement(ElementName);
    for (const TClockCorrection& c : corrections.Items()) {
        writer.StartElement(CameraName);
        const std::pair<const QString&, const QString&> texts[] = {
            {NameAttr, c.Name}, {MakeAttr, c.Camera.Make}, {ModelAttr, c.Camera.Model}, {SerialAttr, c.Camera.Serial}};
        for (const auto& [name, value] : texts)
            if (!value.isEmpty())
                writer.Attribute(name, value);
        // Written even at zero: a correction may hold a time zone alone, and ReadCamera refuses an
        // entry whose offset does not parse.
        writer.Attribute(OffsetAttr, QString::number(c.Offset));
        if (!c.TimeZone.isEmpty())
            writer.Attribute(TimeZoneAttr, c.TimeZone);
        writer.EndElement();
    }
    writer.EndElement();
}

std::optional<TClockCorrection> ReadCamera(const std::function<QString(const QString& name)>& valueOf)
{
    const std::optional<qint64> offset = ParseClockOffset(valueOf(OffsetAttr));
    // The 0 only fills the struct; the check below refuses the entry if the offset was "1h", or if
    // it names no camera.
    TClockCorrection c{{valueOf(MakeAttr), valueOf(ModelAttr), valueOf(SerialAttr)}, valueOf(NameAttr), offset.value_or(0),
                       valueOf(TimeZoneAttr)};
    if (!offset || (c.Camera.IsEmpty() && c.Name.trimmed().isEmpty()))
        return std::nullopt;
    return c;
}

TClockCorrections FromDocument(const TXmlElement& root)
{
    TClockCorrections corrections;
    const TXmlElement* element = root.FindChild(ElementName);
    for (int i = 0; element && i < element->ChildCount(); ++i) {
        const TXmlElement& camera = *element->Child(i);
        if (!IsNamed(camera.Name, CameraName))
            continue;
        // Added in document order, which must be kept because Find takes the last match.
        if (const std::optional<TClockCorrection> c = ReadCamera([&](const QString& name) { return camera.Attribute(name); }))
            corrections.Add(*c);
    }
    return corrections;
}

QString ToText(const TClockCorrections& corrections)
{
    QString text;
    Xml::TXmlWriter writer(text);
    Write(writer, corrections);
    return text;
}

TClockCorrections FromText(const QString& text)
{
    if (text.isEmpty())
        return {};
    try {
        // The element is read as the project file's child, where FromDocument looks for it.
        const std::unique_ptr<TXmlElement> root = Xml::ParseText(QStringLiteral("<Project>") + text + QStringLiteral("</Project>"));
        return root ? FromDocument(*root) : TClockCorrections();
    } catch (const EMarrowbyError&) {
        // The caller gets an empty set, the same result as for empty text.
        return {};
    }
}

}  // namespace ClockXml
