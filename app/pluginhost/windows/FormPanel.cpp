/*
 * Re-parents plug-in forms into the panel, shows one at a time stretched over the whole area, and
 * passes each new size on through OnFit; releasing undoes the parenting.
 */
#include "app/pluginhost/windows/FormPanel.h"

TFormPanel::TFormPanel(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
}

void TFormPanel::EmbedForm(QWidget* form)
{
    if (!form)
        return;
    // A form embedded again keeps its single entry in the list.
    if (!m_forms.contains(form))
        m_forms << form;
    for (const QPointer<QWidget>& other : m_forms)
        if (other && other != form)
            other->hide();
    form->setParent(this, Qt::Widget);  // also drops the border of a top-level form
    setMinimumSize(form->minimumSize());  // the window around makes room for the form's rows
    form->setGeometry(rect());
    form->show();
    form->raise();
    m_current = form;
}

void TFormPanel::ReleaseForms()
{
    for (const QPointer<QWidget>& form : m_forms) {
        // Null when the form was deleted meanwhile: QPointer clears itself.
        if (form) {
            form->hide();
            form->setParent(nullptr);
        }
    }
    m_forms.clear();
    m_current = nullptr;
}

void TFormPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_current)
        m_current->setGeometry(rect());
    if (OnFit)
        OnFit(width(), height());
}
