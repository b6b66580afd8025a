#pragma once
// Reads a project document straight into tree nodes, in one pass over the text: no element
// tree is built in between, so a large project costs little more than its nodes.

#include "app/project/PhotoTree.h"
#include "platform/clock/ClockCorrections.h"
#include "platform/xml/Xml.h"

#include <QStringList>
#include <functional>

// What a project document holds.
struct TProjectContent {
    QString FileType;
    QStringList Properties;  // the Properties attributes as name=value lines, reserved names left out
    TPhotoTree Items;        // the nodes; each node's Values are its own attributes, reserved names left out
    bool FirstItemHasItems = false;  // the first top-level item has an Items element, empty or not
    QStringList MissingPaths;        // photos left out because their file does not exist
    TClockCorrections ClockCorrections;  // the first ClockCorrections element's Camera entries
};

struct TProjectReadOptions {
    bool CheckMissing = false;
    // Called with the root element's name and FileType before anything else is read; it
    // throws to refuse the document.
    std::function<void(QStringView rootName, const QString& fileType)> CheckRoot;
};

// Reads by the file's rules: the root's first Properties and Items children (letter case
// ignored); every child element of an Items element is a node, whose Menu attribute tells a
// folder, whose File attribute is its path, whose Rotate attribute its rotation, and whose
// first Items child holds its children. A value's line breaks read as blanks: a values line
// cannot hold one. Throws EMarrowbyError on a malformed document.
void ReadProjectContent(Xml::TXmlReader& reader, const TProjectReadOptions& options, TProjectContent& content);
// The same from a file's bytes: the plain layout the program writes is read by a fast reader;
// a document it gives up on is read again with the full one.
void ReadProjectContent(const QByteArray& bytes, const TProjectReadOptions& options, TProjectContent& content);
