#pragma once
// The photo panel's logic, free of widgets: the selection's merged values handed to the
// plug-in's values form, the form's values written back into every selected node, what the
// preview shows for the focused node, and the plug-in's say over in-place caption edits.
// Node lists are given in tree order.

#include "app/project/Project.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The nodes' values merged: each name once, in order of first appearance; a name whose value
// differs between the nodes carries ValuesList::DifferingMarker.
QStringList MergeNodeValues(const QList<TPhotoNode*>& nodes);

// Values with the form's reported lines written over them: a known name takes the reported
// value, an unknown one is appended; a name reported empty moves to the end as "name=", so
// it stays with an empty value.
QString ApplyReportedValues(const QString& values, const QStringList& reported);

// What the preview shows.
struct TPreviewSource {
    enum Kind { Unchanged, PluginImage, PictureFile, Empty } kind = Unchanged;
    QImage image;        // PluginImage: drawn by the plug-in
    QString path;        // PictureFile: the picture to load
    quint8 rotation = 0; // PictureFile: turned in memory by this rotation code
};

class TPhotoPanel {
public:
    explicit TPhotoPanel(TProject& project);

    // The bound plug-in (nullptr when none).
    std::function<ITesseraPlugIn*()> Plugin;

    // Hands the selection's merged values to the plug-in with the first node's children and
    // ancestors. Answers true when Focused is not the node focused last time, so the preview
    // must follow.
    bool SelectionChanged(const QList<TPhotoNode*>& selected, TPhotoNode* focused);
    // Writes the form's values into every node and recounts the project. A failure leaves the
    // nodes done so far with their new values.
    void Apply(const QList<TPhotoNode*>& selected);
    // The focused node's preview; Unchanged when Force is false and it shows that file already.
    TPreviewSource Preview(TPhotoNode* focused, bool force);
    // Forgets the focused node and the previewed file (the tree changed under them).
    void Forget();

    bool CanEdit(const TPhotoNode* node) const;
    QString EditText(const TPhotoNode* node) const;
    // Stores an edited caption through the plug-in when it differs from the text it offers;
    // answers whether the node changed.
    bool StoreEditText(TPhotoNode* node, const QString& text);

private:
    TProject& m_project;
    const TPhotoNode* m_lastFocused = nullptr;
    QString m_lastPreviewFile;
};
