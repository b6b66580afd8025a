#pragma once
// The error log: the list of missing photo files, with the choice the situation calls for.
// Opening a project offers correct-or-ignore, a run offers continue-or-abort; the first
// button of each pair answers mrIgnore, the second mrAbort.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

enum class TLogErrorButtons { ContinueOrAbort = 0, CorrectOrIgnore = 1 };

class TFrmLogError : public QDialog {
    Q_OBJECT
public:
    TFrmLogError(const QStringList& lines, TLogErrorButtons buttons, QWidget* parent = nullptr);

    QListWidget* LstErrors;
    QLabel* LblErrorTitle;
    QPushButton* BtnCorrect;
    QPushButton* BtnIgnore;
    QPushButton* BtnContinue;
    QPushButton* BtnAbort;
};
