#pragma once
// The clock corrections in a project file: an element of their own between Properties and
// Items, one Camera element per correction. A project without corrections has no such
// element, so its file is what it was before corrections existed.
//
//   <ClockCorrections>
//     <Camera Make="Canon" Model="Canon EOS 80D" Serial="0123" Offset="3600"/>
//     <Camera Name="NIKON D750" Offset="-120" TimeZone="Europe/Paris"/>
//   </ClockCorrections>

#include "platform/clock/ClockCorrections.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlElement.h"

#include <functional>

namespace ClockXml {

inline const QString ElementName = QStringLiteral("ClockCorrections");
inline const QString CameraName = QStringLiteral("Camera");

// Writes the element (the project file puts it before Items); nothing at all when
// Corrections is empty.
void Write(Xml::TXmlWriter& writer, const TClockCorrections& corrections);

// One Camera element from its attributes (ValueOf answers an attribute's value, empty when
// absent; names compared without regard to case by the caller). Nothing when its offset does
// not read or it names no camera: a damaged entry is dropped, the rest of the file read.
std::optional<TClockCorrection> ReadCamera(const std::function<QString(const QString& name)>& valueOf);

// The corrections of a project document read whole (the plug-in's way in): its first
// ClockCorrections element; none when it has none.
TClockCorrections FromDocument(const TXmlElement& root);

// The element alone as text (empty when there are no corrections) and back: how the program
// hands the project's corrections to its plug-in between runs. A text that does not read, or
// holds no such element, gives none.
QString ToText(const TClockCorrections& corrections);
TClockCorrections FromText(const QString& text);

}  // namespace ClockXml
