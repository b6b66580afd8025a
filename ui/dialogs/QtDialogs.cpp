#include "ui/dialogs/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonInfo {
    TMsgDlgButton button;
    const char* key;
    const char* text;
    QMessageBox::ButtonRole role;
    TModalResult result;
};

const ButtonInfo Buttons[] = {
    {mbYes, "MsgDlgYes", "&Oui", QMessageBox::YesRole, mrYes},
    {mbNo, "MsgDlgNo", "&Non", QMessageBox::NoRole, mrNo},
    {mbOK, "MsgDlgOK", "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "MsgDlgCancel", "Annuler", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "MsgDlgAbort", "&Abandonner", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "MsgDlgRetry", "&Réessayer", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "MsgDlgIgnore", "&Ignorer", QMessageBox::AcceptRole, mrIgnore},
};

} // namespace

TQtDialogs::TQtDialogs()
{
    Captions = {{"MsgDlgWarning", QStringLiteral("Avertissement")},
                {"MsgDlgError", QStringLiteral("Erreur")},
                {"MsgDlgInformation", QStringLiteral("Information")},
                {"MsgDlgConfirm", QStringLiteral("Confirmation")}};
    for (const ButtonInfo& b : Buttons)
        Captions.insert(QString::fromLatin1(b.key), QString::fromUtf8(b.text));
}

TModalResult TQtDialogs::MessageDlg(const QString& text, TMsgDlgType type, int buttons)
{
    static const struct { TMsgDlgType type; const char* key; QMessageBox::Icon icon; } Kinds[] = {
        {TMsgDlgType::Warning, "MsgDlgWarning", QMessageBox::Warning},
        {TMsgDlgType::Error, "MsgDlgError", QMessageBox::Critical},
        {TMsgDlgType::Information, "MsgDlgInformation", QMessageBox::Information},
        {TMsgDlgType::Confirmation, "MsgDlgConfirm", QMessageBox::Question},
    };
    QMessageBox box;
    for (const auto& k : Kinds) {
        if (k.type == type) {
            box.setIcon(k.icon);
            box.setWindowTitle(Captions.value(QString::fromLatin1(k.key)));
        }
    }
    box.setText(text);
    QHash<QAbstractButton*, TModalResult> results;
    for (const ButtonInfo& b : Buttons) {
        if (!(buttons & b.button))
            continue;
        QPushButton* added = box.addButton(Captions.value(QString::fromLatin1(b.key)), b.role);
        results.insert(added, b.result);
        // Return answers with the first button that goes ahead (Oui, OK, ...).
        if (!box.defaultButton() && (b.role == QMessageBox::YesRole || b.role == QMessageBox::AcceptRole))
            box.setDefaultButton(added);
    }
    box.exec();
    return results.value(box.clickedButton(), mrNone);
}

QString TQtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix)
{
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
    static TQtDialogs real;
    SetRealDialogs(&real);
}
