#pragma once
// What the sort and classify dialogs share: OK and Cancel, and their stored settings (one
// value per stored control property, declared in platform/settings), read when the dialog
// opens and written when it closes, with OK or with Cancel.

#include <QDialog>

class QBoxLayout;
class QPushButton;
class TSettingKey;

class TOrganiseDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the stored settings into the controls (the command calls it before showing).
    void RestoreSettings();
    void done(int result) override;

    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    explicit TOrganiseDialog(QWidget* parent);
    template <class TWidget>
    static TWidget* Named(TWidget* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }
    // A stored control property: the control, its Qt property and the setting that keeps it.
    struct TStored {
        QWidget* Control;
        const char* Property;
        const TSettingKey* Setting;
    };
    // Controls in the order they are restored (later ones may override what earlier set).
    void SetStored(QList<TStored> stored) { m_stored = std::move(stored); }
    // Adds the OK and Cancel row under Layout and fixes the dialog's size.
    void FinishLayout(QBoxLayout* layout);

private:
    void SaveSettings() const;
    QList<TStored> m_stored;
};
