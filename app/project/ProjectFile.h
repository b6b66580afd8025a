#pragma once
// The project file: building the project XML (also the text handed to Generate and the
// reference for the unsaved-changes check), saving, reading with the plug-in lookup, and
// importing items.

#include "app/project/Project.h"
#include "app/project/ProjectReader.h"
#include "app/project/ProjectXml.h"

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

class TProjectFile {
    // The project text, photos Skip answers true for left out.
    QString WriteProjectText(const ProjectXml::TSkipNode& skip) const;

public:
    TProjectFile(TProject& project, IProjectHost* host) : m_project(project), m_host(host) {}

    // The project as an XML document text (empty without a bound plug-in). With CheckMissing,
    // photos whose file does not exist are listed and left out, and the host may abort (EAbort).
    // Project settings whose names the file cannot carry are refused (EMarrowbyError).
    QString BuildProjectXml(bool checkMissing);
    // The project text as it stands, missing photos kept, without a word or a busy cursor: what
    // a plan made in the background reads.
    QString ProjectText() const;

    // Writes the project (missing photos kept) safely: the new text is read back first and
    // must give the same tree, and the old file is replaced only by a complete new one. The
    // current file is never written over once another program changed it since it was read
    // or saved: the project then goes beside it, under the first free name "<name> (2).mrn",
    // "<name> (3).mrn"… Then the file written becomes the current file and enters the recent
    // list; answers its name. A failure throws and changes neither.
    QString SaveToProjectFile(const QString& fileName);
    // The current file holds what it held when it was read or saved (again, after undo wrote it).
    void NoteCurrentFileOnDisk();

    // Reads a project file and its plug-in's settings completely before anything changes,
    // then binds the plug-in and puts the read tree in place of the open one. A file that is
    // not a project, whose type no plug-in handles, that does not parse, or whose settings
    // the plug-in refuses leaves the open project as it was.
    void ReadProjectFile(const QString& fileName);
    // Puts a whole project text in place of the open project as ReadProjectFile would (missing
    // photos kept, nothing asked); the current file stays.
    void RestoreProject(const QString& projectText);
    ITesseraPlugIn* FindPluginByFileType(const QString& fileType) const;

    // Adds the items of an XML text under the project root with the plug-in's current value
    // names (its defaults for names an item lacks); all or nothing.
    void ImportItems(const QString& xmlText);
    // Puts a new project root holding the items of an XML text in place of the whole tree, as
    // ImportItems would fill a fresh root. The new tree is built aside first: a text that does
    // not read or values the plug-in refuses leave the project as it was.
    void ReplaceItems(const QString& xmlText);

    QString CurrentFileName;  // empty for a project never saved
    QStringList RecentFiles;  // newest first
    static constexpr int RecentFilesMaximum = 10;
    void AddRecentFile(const QString& fileName);

private:
    void ReadProjectBytes(const QString& fileName, const QByteArray& bytes, bool checkMissing);
    // Reads a project document for ReadProjectFile, finding its plug-in on the way.
    void ReadContent(const QString& fileName, const QByteArray& bytes, bool checkMissing, ITesseraPlugIn*& plugin,
                     TProjectContent& content) const;
    void CheckReadsBack(const QByteArray& bytes) const;
    QString MergedValues(const TPhotoNodeData& item) const;
    // Reads the items of an XML text into Content and merges every node's values, asking the
    // plug-in for each before the project changes. Answers the root item whose children are
    // imported, with its merged values in RootValues, or nullptr when the text imports nothing.
    TPhotoNode* StageItems(const QString& xmlText, TProjectContent& content, QString& rootValues) const;
    QString MissingLine(const QString& path) const;

    // The current file's size and hash as read or saved: whether another program wrote it since.
    struct TFileStamp {
        qint64 Size = -1;  // -1: nothing known
        QByteArray Hash;
        static TFileStamp Of(const QByteArray& bytes);
        bool operator==(const TFileStamp&) const = default;
    };
    bool ChangedOnDisk(const QString& fileName) const;

    TProject& m_project;
    IProjectHost* m_host;
    TFileStamp m_onDisk;
};
