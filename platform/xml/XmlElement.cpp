/*
 * Keeps the element tree in order and under single ownership: each element holds its attributes in
 * a vector and owns its children through unique_ptr. Attribute and child lookups are linear scans
 * that ignore letter case and stop at the first match, while removal takes every match. Teardown
 * moves descendants into a flat list, so stack use does not grow with depth.
 */
#include "platform/xml/Xml.h"
#include "platform/values/ValuesList.h"

TXmlElement::~TXmlElement() { ClearChildren(); }

void TXmlElement::ClearChildren()
{
    // Each element is freed only once its children have been moved out, so no destructor
    // ever recurses.
    std::vector<std::unique_ptr<TXmlElement>> pending = std::move(m_children);
    m_children.clear();
    while (!pending.empty()) {
        std::unique_ptr<TXmlElement> element = std::move(pending.back());
        pending.pop_back();
        for (auto& child : element->m_children)
            pending.push_back(std::move(child));
        // The moved-out pointers are null by now; left in place, they would be dereferenced when
        // this element's destructor runs ClearChildren again.
        element->m_children.clear();
    }
}

void TXmlElement::SetAttribute(const QString& name, const QString& value)
{
    // The first match keeps its position and spelling: with Path=a and path=b, setting PATH to c
    // gives Path=c and leaves path=b.
    for (TXmlAttribute& a : m_attributes) {
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0) {
            a.Value = value;
            return;
        }
    }
    AddAttribute(name, value);
}

void TXmlElement::RemoveAttribute(const QString& name)
{
    std::erase_if(m_attributes, [&](const TXmlAttribute& a) { return a.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

const TXmlAttribute* TXmlElement::FindAttribute(const QString& name) const
{
    for (const TXmlAttribute& a : m_attributes)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

QString TXmlElement::Attribute(const QString& name, const QString& defaultValue) const
{
    // The default stands in only for an absent attribute; one present with an empty value returns
    // that empty value.
    const TXmlAttribute* a = FindAttribute(name);
    return a ? a->Value : defaultValue;
}

TXmlElement* TXmlElement::AddChild(const QString& name)
{
    return AddChild(std::make_unique<TXmlElement>(name));
}

TXmlElement* TXmlElement::AddChild(std::unique_ptr<TXmlElement> child)
{
    // The child must not be null, since FindChild and ClearChildren dereference it. The returned
    // pointer survives later additions, because growth of the vector moves only the owning
    // pointers.
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

TXmlElement* TXmlElement::FindChild(const QString& name) const
{
    for (const auto& c : m_children)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void Xml::WriteValuesAsAttributes(TXmlElement& element, const QString& valuesText)
{
    for (const QString& line : ValuesList::FromText(valuesText)) {
        const QString name = ValuesList::NameOf(line);
        if (!name.isEmpty())  // an empty name would make the document unreadable
            element.AddAttribute(name, ValuesList::ValueOf(line));
    }
}
