#pragma once
// The project file: building the project XML (also the text handed to Generate and the
// reference for the unsaved-changes check), saving, reading with the plug-in lookup, and
// importing items.

#include "app/project/Project.h"
#include "platform/xml/Xml.h"

#include <QList>

// How the error log offers the missing files.
enum class TMissingFilesMode {
    ContinueOrAbort,  // building for Generate: go on without them, or stop
    CorrectOrIgnore   // opening: drop them (correct), or keep them (ignore)
};

// What reading a project needs of the program around it.
class IProjectHost {
public:
    virtual ~IProjectHost() = default;
    // Loaded plug-ins that offer the project-type interface, in load order.
    virtual QList<ITesseraPlugIn*> LoadedPlugins() const = 0;
    // Binds the plug-in to the project (the tree is cleared) and embeds its forms.
    virtual void BindPlugin(ITesseraPlugIn* plugin) = 0;
    // Shows the missing-file list; answers mrAbort for "abort" / "ignore", anything else to go on.
    virtual int ShowMissingFiles(const QStringList& lines, TMissingFilesMode mode) = 0;
};

enum class TItemsMode { Children, Subtree };

class TProjectFile {
public:
    TProjectFile(TProject& project, IProjectHost* host) : m_project(project), m_host(host) {}

    // The project as an XML document text (empty without a bound plug-in). With CheckMissing,
    // photos whose file does not exist are listed and left out, and the host may abort (EAbort).
    QString BuildProjectXml(bool checkMissing);

    // Writes the project (missing photos kept) safely: the old file is replaced only by a
    // complete new one. Then FileName becomes the current file and enters the recent list.
    // A failure throws and changes neither.
    void SaveToProjectFile(const QString& fileName);

    // Reads a project file, binds its plug-in and rebuilds the tree. A file that is not a
    // project, or whose type no plug-in handles, is refused before anything changes.
    void ReadProjectFile(const QString& fileName);
    ITesseraPlugIn* FindPluginByFileType(const QString& fileType) const;

    void LoadItems(const TXmlElement* items, TPhotoNode* parent, bool merge, bool checkMissing);
    void ImportItems(const QString& xmlText);

    QString BuildItemsXml(TPhotoNode* node, TItemsMode mode) const;
    QString BuildAncestorsXml(TPhotoNode* node) const;

    QString CurrentFileName;  // empty for a project never saved
    QStringList RecentFiles;  // newest first
    static constexpr int RecentFilesMaximum = 10;
    void AddRecentFile(const QString& fileName);

private:
    void WriteNodes(Xml::TXmlWriter& writer, TPhotoNode* node, bool checkMissing, bool withSiblings) const;
    void LoadLevel(const TXmlElement* items, TPhotoNode* parent, bool merge, bool checkMissing);
    QString MergedValues(const TXmlElement& element, bool isFolder) const;
    QString MissingLine(const QString& path) const;

    TProject& m_project;
    IProjectHost* m_host;
};

// Every attribute except File, Menu and Rotate, as name=value lines.
QStringList AttributesAsValues(const TXmlElement& element);
