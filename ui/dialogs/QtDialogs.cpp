/*
 * Shows messages and file choosers with Qt and turns the clicked button into a TModalResult.
 * MessageDlg and DetailsDlg work alike: each builds a box, lets AddAnswers add the buttons and
 * note their results, runs the box through Show and looks up the clicked button. Captions is read
 * at each call, so texts changed between two messages appear in the next one.
 */
#include "ui/dialogs/QtDialogs.h"
#include "ui/dialogs/DetailsBox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonInfo {
    // One bit of the buttons mask that callers pass.
    TMsgDlgButton button;
    const char* key;
    const char* text;
    QMessageBox::ButtonRole role;
    TModalResult result;
};

// Table order is the order in which buttons are added, and it decides the default: for Abort,
// Retry and Ignore the first with a going-ahead role is Retry.
const ButtonInfo Buttons[] = {
    {mbYes, "MsgDlgYes", "&Oui", QMessageBox::YesRole, mrYes},
    {mbNo, "MsgDlgNo", "&Non", QMessageBox::NoRole, mrNo},
    {mbOK, "MsgDlgOK", "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "MsgDlgCancel", "Annuler", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "MsgDlgAbort", "&Abandonner", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "MsgDlgRetry", "&Réessayer", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "MsgDlgIgnore", "&Ignorer", QMessageBox::AcceptRole, mrIgnore},
};

struct KindInfo {
    TMsgDlgType type;
    const char* key;
    QMessageBox::Icon icon;
    QStyle::StandardPixmap pixmap;  // the same icon for the long message's box
};

const KindInfo Kinds[] = {
    {TMsgDlgType::Warning, "MsgDlgWarning", QMessageBox::Warning, QStyle::SP_MessageBoxWarning},
    {TMsgDlgType::Error, "MsgDlgError", QMessageBox::Critical, QStyle::SP_MessageBoxCritical},
    {TMsgDlgType::Information, "MsgDlgInformation", QMessageBox::Information, QStyle::SP_MessageBoxInformation},
    {TMsgDlgType::Confirmation, "MsgDlgConfirm", QMessageBox::Question, QStyle::SP_MessageBoxQuestion},
};

const KindInfo& KindOf(TMsgDlgType type)
{
    for (const KindInfo& k : Kinds)
        if (k.type == type)
            return k;
    // A type absent from the table is shown as a warning.
    return Kinds[0];
}

// Adds the asked buttons through Add and answers which result each gives; Return answers with
// the first button that goes ahead (Oui, OK, ...).
template <class TAdd>
QHash<QAbstractButton*, TModalResult> AddAnswers(const QHash<QString, QString>& captions, int buttons, TAdd add)
{
    // Keyed by the button itself, so a clicked button leads straight to its result; the pointers
    // are good only while the box exists.
    QHash<QAbstractButton*, TModalResult> results;
    bool defaultSet = false;
    for (const ButtonInfo& b : Buttons) {
        if (!(buttons & b.button))
            continue;
        QPushButton* added = add(captions.value(QString::fromLatin1(b.key)), b.role);
        results.insert(added, b.result);
        if (!defaultSet && (b.role == QMessageBox::YesRole || b.role == QMessageBox::AcceptRole)) {
            added->setDefault(true);
            defaultSet = true;
        }
    }
    return results;
}

} // namespace

TQtDialogs::TQtDialogs() : Show([](QDialog& box) { box.exec(); })
{
    Captions = {{"MsgDlgWarning", QStringLiteral("Avertissement")},
                {"MsgDlgError", QStringLiteral("Erreur")},
                {"MsgDlgInformation", QStringLiteral("Information")},
                {"MsgDlgConfirm", QStringLiteral("Confirmation")},
                {"MsgDlgCopy", QStringLiteral("&Copier")},
                {"MsgDlgSave", QStringLiteral("&Enregistrer…")},
                {"MsgDlgSaveTitle", QStringLiteral("Enregistrer le message")},
                {"MsgDlgTextFiles", QStringLiteral("Fichiers texte (*.txt)")},
                {"MsgDlgSaveFailed", QStringLiteral("Impossible d'enregistrer le fichier %s")}};
    // The button captions come from the table, whose accented texts are read as UTF-8, while the
    // keys are plain ASCII.
    for (const ButtonInfo& b : Buttons)
        Captions.insert(QString::fromLatin1(b.key), QString::fromUtf8(b.text));
}

TModalResult TQtDialogs::MessageDlg(const QString& text, TMsgDlgType type, int buttons)
{
    // One line of 1500 characters splits into an empty summary and full details, so Details is
    // what decides.
    if (const TMessageText split = SplitMessage(text); !split.Details.isEmpty())
        return DetailsDlg(split, type, buttons);
    const KindInfo& kind = KindOf(type);
    QMessageBox box;
    box.setIcon(kind.icon);
    box.setWindowTitle(Captions.value(QString::fromLatin1(kind.key)));
    box.setText(text);
    const auto results = AddAnswers(Captions, buttons, [&box](const QString& caption, QMessageBox::ButtonRole role) {
        return box.addButton(caption, role);
    });
    for (QAbstractButton* answer : results.keys())
        if (static_cast<QPushButton*>(answer)->isDefault())
            box.setDefaultButton(static_cast<QPushButton*>(answer));  // and its focus
    Show(box);
    // A box closed without a clicked button from the map yields mrNone.
    return results.value(box.clickedButton(), mrNone);
}

TModalResult TQtDialogs::ListDlg(const QString& summary, const QStringList& lines, TMsgDlgType type, int buttons)
{
    // With no lines the summary goes the ordinary way and may still be split if it's long; a
    // single line already gets the details box.
    if (lines.isEmpty())
        return MessageDlg(summary, type, buttons);
    return DetailsDlg({summary, lines.join(QLatin1Char('\n'))}, type, buttons);
}

TModalResult TQtDialogs::DetailsDlg(const TMessageText& text, TMsgDlgType type, int buttons)
{
    const KindInfo& kind = KindOf(type);
    TDetailsBox box(text, kind.pixmap, Captions);
    box.setWindowTitle(Captions.value(QString::fromLatin1(kind.key)));
    const auto results = AddAnswers(Captions, buttons, [&box](const QString& caption, QMessageBox::ButtonRole role) {
        // The two role enumerations are one.
        return box.AddAnswer(caption, QDialogButtonBox::ButtonRole(role));
    });
    // Called after the answers are added, since their captions count in the size hint, and before
    // Show, which by default blocks until the box is closed.
    box.FitToScreen();
    Show(box);
    return results.value(box.ClickedAnswer(), mrNone);
}

QString TQtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix)
{
    // An instance rather than the static getSaveFileName, which takes no default suffix: with txt,
    // a typed notes becomes notes.txt. A cancelled dialog gives an empty string.
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                    : QString();
}

QString TQtDialogs::ExistingDirectory(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

void UseQtDialogs()
{
    // Built on the first call and kept until the program ends, so the pointer given to the seam
    // stays valid; further calls pass the same object.
    static TQtDialogs real;
    SetRealDialogs(&real);
}
