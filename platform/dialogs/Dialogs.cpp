/*
 * Shows message boxes and file pickers through Qt, behind a pointer that can be swapped at run
 * time. Dialogs() hands out the object set by SetDialogs, or a built-in TQtDialogs when there is
 * none. A host stores the address of a forwarding object in a property of its main window; a
 * plug-in reads it and sets it as its own seam, so the plug-in's calls end in the host's
 * Dialogs(). Publishing must therefore come before adopting.
 */
#include "platform/dialogs/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

namespace {

// Not owned: the object must stay alive until it is replaced or withdrawn with
// SetDialogs(nullptr).
IDialogs* g_dialogs = nullptr;
const char* const SeamProperty = "mbtDialogs";

struct ButtonInfo {
    TMsgDlgButton button;
    const char* key;
    const char* text;
    QMessageBox::ButtonRole role;
    TModalResult result;
};

// Row order is the order in which MessageDlg adds buttons, so it also settles the default: for
// mbAbort | mbRetry | mbIgnore it is Retry, the first row with a yes or accept role.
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
    // Answers are looked up by button pointer, because exec() returns no usable standard-button
    // code for buttons added with their own caption and role.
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
    // Escape counts as clicking the button Qt picks for it, such as a lone Cancel. With no known
    // bit in buttons Qt adds an OK of its own, which is not in the map, so the answer is mrNone.
    return results.value(box.clickedButton(), mrNone);
}

QString TQtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix)
{
    // An instance is used since the static getSaveFileName takes no default suffix.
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

IDialogs& Dialogs()
{
    static TQtDialogs real;
    return g_dialogs ? *g_dialogs : real;
}

void SetDialogs(IDialogs* dialogs) { g_dialogs = dialogs; }

namespace {
// What a plug-in adopts: it follows whatever seam this module uses at the time of each call,
// so a test that scripts the host's dialogs later scripts the plug-in's too.
class TForwardingDialogs : public IDialogs {
public:
    TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) override
    {
        return Dialogs().MessageDlg(text, type, buttons);
    }
    QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override
    {
        return Dialogs().OpenFileName(parent, title, folder, filter);
    }
    QString SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override
    {
        return Dialogs().SaveFileName(parent, title, folder, filter, defaultSuffix);
    }
    QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder) override
    {
        return Dialogs().ExistingDirectory(parent, title, folder);
    }
};
} // namespace

void PublishDialogs(QObject* hostMainWindow)
{
    // Static, so the published address stays valid after this call returns. hostMainWindow must
    // not be null.
    static TForwardingDialogs forwarding;
    // The address travels as a plain integer and is read back as IDialogs*, which holds while
    // IDialogs is the forwarder's only base.
    hostMainWindow->setProperty(SeamProperty, QVariant::fromValue(quintptr(&forwarding)));
}

void AdoptDialogs(const QObject* hostMainWindow)
{
    // A null host or one without the property leaves the current seam alone. The module that
    // published must not adopt: its Dialogs() would return the forwarder, which calls Dialogs()
    // again without end.
    const QVariant v = hostMainWindow ? hostMainWindow->property(SeamProperty) : QVariant();
    if (v.isValid())
        SetDialogs(reinterpret_cast<IDialogs*>(v.value<quintptr>()));
}
