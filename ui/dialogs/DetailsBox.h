#pragma once
// The box of a long message: the summary line above a scrollable, read-only list, "Copier"
// and "Enregistrer…" beside the answer buttons, and never larger than the screen it is on.

#include "ui/dialogs/MessageText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QStyle>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDetailsBox : public QDialog {
public:
    // Captions: the keyed texts of TQtDialogs (MsgDlgCopy, MsgDlgSave, MsgDlgSaveTitle,
    // MsgDlgTextFiles, MsgDlgSaveFailed).
    TDetailsBox(const TMessageText& text, QStyle::StandardPixmap icon, const QHash<QString, QString>& captions);

    QLabel* LblSummary;
    QPlainTextEdit* TxtDetails;
    QPushButton* BtnCopy;
    QPushButton* BtnSave;
    QDialogButtonBox* Buttons;

    // An answer button; a click on it closes the box.
    QPushButton* AddAnswer(const QString& caption, QDialogButtonBox::ButtonRole role);
    QAbstractButton* ClickedAnswer() const { return m_clicked; }
    // The whole message as plain text, as copied and saved.
    QString PlainText() const;

    // Sized to show as much of the list as the screen holds, within its available area.
    void FitToScreen();
    // Escape and the close box answer as Qt's boxes do: Annuler (or Abandonner), else Non,
    // else the one answer there is.
    void reject() override;

private:
    void Save();

    const TMessageText m_text;
    const QHash<QString, QString> m_captions;
    QAbstractButton* m_clicked = nullptr;
    QList<std::pair<QPushButton*, QDialogButtonBox::ButtonRole>> m_answers;
};
