#pragma once
// A small XML element tree: name, ordered attributes, text, ordered children. It serves the
// project file, the plug-in's walk over a project and the mask templates.

#include <QString>
#include <memory>
#include <vector>

struct TXmlAttribute {
    QString Name;
    QString Value;
};

class TXmlElement {
public:
    explicit TXmlElement(QString name = {}) : Name(std::move(name)) {}
    ~TXmlElement();  // frees the subtree without recursion, however deep it is
    TXmlElement(const TXmlElement&) = delete;
    TXmlElement& operator=(const TXmlElement&) = delete;

    QString Name;
    QString Text;  // text content (written only for elements without children)

    // Attributes keep their insertion order. Lookups ignore letter case and take the first
    // attribute of a name; AddAttribute appends even when the name is present already.
    const std::vector<TXmlAttribute>& Attributes() const { return m_attributes; }
    void AddAttribute(const QString& name, const QString& value) { m_attributes.push_back({name, value}); }
    void SetAttribute(const QString& name, const QString& value);  // replaces the first or appends
    void RemoveAttribute(const QString& name);                     // every attribute of that name
    const TXmlAttribute* FindAttribute(const QString& name) const;
    QString Attribute(const QString& name, const QString& defaultValue = {}) const;
    bool HasAttribute(const QString& name) const { return FindAttribute(name) != nullptr; }

    int ChildCount() const { return int(m_children.size()); }
    bool HasChildren() const { return !m_children.empty(); }
    TXmlElement* Child(int index) const { return m_children.at(size_t(index)).get(); }
    TXmlElement* AddChild(const QString& name);
    TXmlElement* AddChild(std::unique_ptr<TXmlElement> child);
    // The first child of that name, letter case ignored; nullptr when none.
    TXmlElement* FindChild(const QString& name) const;
    void ClearChildren();

private:
    std::vector<TXmlAttribute> m_attributes;
    std::vector<std::unique_ptr<TXmlElement>> m_children;
};
