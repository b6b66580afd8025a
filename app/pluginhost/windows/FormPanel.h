#pragma once
// A host panel that holds plug-in forms. Forms belong to the plug-in, so the panel only
// re-parents them (EmbedForm), keeps them filling it, and reports its client size so the
// host can pass it on (FitValueForm, FitProjectForm).

#include <QPointer>
#include <QWidget>
#include <functional>

class TFormPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFormPanel(const QString& objectName, QWidget* parent = nullptr);

    // Called after every resize with the new client size.
    std::function<void(int width, int height)> OnFit;

    // Shows Form inside the panel, over any form embedded before.
    void EmbedForm(QWidget* form);
    // Gives every embedded form back (without parent), before the plug-ins that own them
    // are unloaded: the panel must never delete a plug-in's widget.
    void ReleaseForms();
    QWidget* CurrentForm() const { return m_current; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPointer<QWidget>> m_forms;
    QPointer<QWidget> m_current;
};
