/*
 * Builds a dialog that lists the given lines under a bold title and closes with one of two
 * results. All four buttons are created, each wired to a fixed result code, and the requested mode
 * decides which pair is visible, so both modes report through the same two codes.
 */
#include "app/pluginhost/windows/FrmLogError.h"
#include "platform/dialogs/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPushButton* AddButton(QDialog* dialog, QBoxLayout* row, const char* name, const QString& caption, int result)
{
    auto* button = new QPushButton(caption, dialog);
    button->setObjectName(QLatin1String(name));
    // The dialog is also the connection's context object, so the lambda cannot run once the dialog
    // is gone; each button captures its own copy of the result.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    row->addWidget(button);
    return button;
}

} // namespace

TFrmLogError::TFrmLogError(const QStringList& lines, TLogErrorButtons buttons, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FrmLogError"));
    setWindowTitle(QStringLiteral("Erreurs"));
    resize(460, 300);

    LblErrorTitle = new QLabel(QStringLiteral("Fichiers absents"), this);
    LblErrorTitle->setObjectName(QStringLiteral("LblErrorTitle"));
    QFont bold = LblErrorTitle->font();
    bold.setBold(true);
    LblErrorTitle->setFont(bold);

    LstErrors = new QListWidget(this);
    LstErrors->setObjectName(QStringLiteral("LstErrors"));
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (const QString& line : lines)
        LstErrors->addItem(new QListWidgetItem(icon, line));

    auto* row = new QHBoxLayout;
    row->addStretch();
    BtnCorrect = AddButton(this, row, "BtnCorrect", QStringLiteral("Corriger"), mrIgnore);
    BtnIgnore = AddButton(this, row, "BtnIgnore", QStringLiteral("Ignorer"), mrAbort);
    BtnContinue = AddButton(this, row, "BtnContinue", QStringLiteral("Continuer"), mrIgnore);
    BtnAbort = AddButton(this, row, "BtnAbort", QStringLiteral("Abandon"), mrAbort);
    // CorrectOrIgnore shows Corriger (mrIgnore) and Ignorer (mrAbort), otherwise Continuer
    // (mrIgnore) and Abandon (mrAbort) show. The hidden pair takes no room in the row, and Return
    // goes to the visible mrIgnore button.
    const bool correct = buttons == TLogErrorButtons::CorrectOrIgnore;
    BtnCorrect->setVisible(correct);
    BtnIgnore->setVisible(correct);
    BtnContinue->setVisible(!correct);
    BtnAbort->setVisible(!correct);
    (correct ? BtnCorrect : BtnContinue)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblErrorTitle);
    layout->addWidget(LstErrors);
    layout->addLayout(row);
}
