/*
 * Builds the main window's commands from a single table and hands them out as QAction members. The
 * constructor walks the rows in order, creates one action per row under the given owner, and
 * stores it through the row's member pointer, so a new command needs its row here as well as its
 * member. Hints go through SetHint, which divides one text between tooltip and status bar. The
 * rotation actions get their checkable state last, once the table has been worked through.
 */
#include "app/mainwindow/MainActions.h"

namespace {

struct TActionSpec {
    QAction* TMainActions::*Member;
    const char* Name;
    const char* Caption;  // the French default; the language files translate it
    QKeySequence Shortcut;
    // Tooltip and status text joined by a bar; null skips SetHint, and Qt then derives the tooltip
    // from the caption.
    const char* Hint;
    // The platform's own keys for the command; asked once the application runs.
    QKeySequence::StandardKey Standard = QKeySequence::UnknownKey;
};

// A row with neither Shortcut nor Standard, such as ActClassify, ends up with an empty key
// sequence and so no shortcut.
const TActionSpec Specs[] = {
    {&TMainActions::ActFileNew, "ActFileNew", "&Nouveau", {}, "Nouveau|Nouveau projet", QKeySequence::New},
    {&TMainActions::ActFileOpen, "ActFileOpen", "&Ouvrir...", QKeySequence(Qt::CTRL | Qt::Key_O),
     "Ouvrir|Ouvrir un fichier existant"},
    {&TMainActions::ActFileSave, "ActFileSave", "Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S),
     "Enregistrer|Enregistrer le fichier actif"},
    {&TMainActions::ActFileSaveAs, "ActFileSaveAs", "Enregistrer &sous...", {},
     "Enregistrer sous|Enregistrer le fichier actif sous un nouveau nom"},
    {&TMainActions::ActFileQuit, "ActFileQuit", "&Quitter", {}, "Quitter|Quitter l'application", QKeySequence::Quit},
    {&TMainActions::ActAddDirectory, "ActAddDirectory", "Ajouter Répertoire", {}, nullptr},
    {&TMainActions::ActDeleteItem, "ActDeleteItem", "Supprimer", {}, nullptr, QKeySequence::Delete},
    {&TMainActions::ActGenerate, "ActGenerate", "Générer", {}, nullptr},
    {&TMainActions::ActUndoGenerate, "ActUndoGenerate", "Annuler la dernière génération", {},
     "Annuler la dernière génération|Remettre les fichiers de la dernière génération comme ils étaient"},
    {&TMainActions::ActApplyPhotoValue, "ActApplyPhotoValue", "Valider", {}, nullptr},
    {&TMainActions::ActCancelPhotoValue, "ActCancelPhotoValue", "Annuler", {}, nullptr},
    {&TMainActions::ActAbout, "ActAbout", "A propos de...", {}, nullptr},
    {&TMainActions::ActSortDirectory, "ActSortDirectory", "Trier...", {}, nullptr},
    {&TMainActions::ActClassify, "ActClassify", "Classer par date...", {}, nullptr},
    {&TMainActions::ActClockCorrections, "ActClockCorrections", "Horloges des appareils...", {},
     "Horloges des appareils|Corriger l'heure d'un appareil sans toucher aux fichiers"},
    {&TMainActions::ActRotate, "ActRotate", "Rotation", {}, nullptr},
    {&TMainActions::ActRotateAuto, "ActRotateAuto", "Automatique (EXIF)", QKeySequence(Qt::CTRL | Qt::Key_Home), nullptr},
    {&TMainActions::ActRotateTop, "ActRotateTop", "Aucune rotation", QKeySequence(Qt::CTRL | Qt::Key_Up), nullptr},
    {&TMainActions::ActRotateLeft, "ActRotateLeft", "Quart de tour à gauche", QKeySequence(Qt::CTRL | Qt::Key_Left), nullptr},
    {&TMainActions::ActRotateRight, "ActRotateRight", "Quart de tour à droite", QKeySequence(Qt::CTRL | Qt::Key_Right), nullptr},
    {&TMainActions::ActRotateBottom, "ActRotateBottom", "Demi-tour", QKeySequence(Qt::CTRL | Qt::Key_Down), nullptr},
};

} // namespace

// Splits at the first bar only: "Nouveau|Nouveau projet" has it at index 7, giving the tooltip
// "Nouveau" and the status tip "Nouveau projet". Without a bar, both receive the whole text.
void SetHint(QAction* action, const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

TMainActions::TMainActions(QObject* owner)
{
    for (const TActionSpec& spec : Specs) {
        const QString name = QLatin1String(spec.Name);
        auto* action = new QAction(spec.Caption ? QString::fromUtf8(spec.Caption) : name, owner);
        action->setObjectName(name);
        // Standard wins over Shortcut when a row sets both. This conversion keeps just the
        // platform's primary binding, and is empty where the platform defines none.
        action->setShortcut(spec.Standard != QKeySequence::UnknownKey ? QKeySequence(spec.Standard) : spec.Shortcut);
        if (spec.Hint)
            SetHint(action, QString::fromUtf8(spec.Hint));
        this->*spec.Member = action;
    }
    // Has to follow the loop, because the rotation members point to no action until their rows
    // have been processed.
    for (QAction* rotation : Rotations())
        rotation->setCheckable(true);
}
