#pragma once
// How the files of one folder go together. A camera's raw file beside the JPEG or HEIF it
// wrote with it, and a phone's motion clip beside its photo (same base name), are that
// picture's companions: the picture is the project's photo and they travel with it. A sidecar
// goes with the file of its base name, or whose whole name it carries ("IMG_0001.CR2.xmp"),
// and so with whatever that file travels with. Every other photo, raw file and video is an
// item of its own; sidecars never are. The drop and the rename run both ask this, so what a
// drop leaves out is exactly what the run carries along.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

class TFolderPairs {
public:
    explicit TFolderPairs(const QStringList& names);  // the file names of one folder, any order

    // True when Name is an item of the project among these names: a photo (picture, raw
    // file, video) that is no companion of another of them.
    bool IsItem(QStringView name) const;
    // The names that travel with the file Name: first those of its base name, then the
    // sidecars of its whole name and of its companions' whole names, each in order of names.
    QStringList CompanionsOf(const QString& name) const;

private:
    struct TCandidate {
        QString Name;
        bool Sidecar;
    };
    QList<TCandidate> Candidates(QStringView stem) const;

    QHash<QString, QList<TCandidate>> m_byStem;  // name without its last extension -> companion kinds
    QSet<QString> m_leaders;                     // stems of the pictures that lead a pair
};
