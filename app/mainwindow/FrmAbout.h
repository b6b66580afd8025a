#pragma once
// The about box. From the "A propos de..." command it is modal with a close button (the
// default one); as the start-up splash it is a framed tile in the program's own colours, with
// no button, and closes itself after a delay. A click on the picture closes it in both forms.

#include <QDialog>

class QLabel;

class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    // SplashMilliseconds > 0 makes the splash form, closing after that delay.
    explicit TFrmAbout(int splashMilliseconds = 0, QWidget* parent = nullptr);

    // "Version " and the program's version as four numbers.
    static QString VersionText();

    QLabel* LblVersion;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_picture;
};
