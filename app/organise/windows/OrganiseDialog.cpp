/*
 * Supplies the two buttons, their row and the storing of settings for dialogs derived from it.
 * Both buttons end in done, which saves before closing, while RestoreSettings walks the same
 * m_stored list the other way. A derived constructor creates its controls, then calls FinishLayout
 * with its own layout and SetStored with its list; until SetStored runs, restoring and saving do
 * nothing.
 */
#include "app/organise/windows/OrganiseDialog.h"
#include "platform/settings/Setting.h"

#include <QBoxLayout>
#include <QPushButton>

TOrganiseDialog::TOrganiseDialog(QWidget* parent) : QDialog(parent)
{
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Annuler"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TOrganiseDialog::FinishLayout(QBoxLayout* layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TOrganiseDialog::RestoreSettings()
{
    // Nothing stored: the control keeps the state the dialog was built with.
    const QSettings settings;
    for (const TStored& s : m_stored)
        if (s.Setting->IsStored(settings))
            s.Control->setProperty(s.Property, s.Setting->ReadValue(settings));
}

void TOrganiseDialog::SaveSettings() const
{
    QSettings settings;
    for (const TStored& s : m_stored)
        s.Setting->WriteValue(settings, s.Control->property(s.Property));
}

void TOrganiseDialog::done(int result)
{
    // accept and reject both arrive here, so Escape stores the controls too.
    SaveSettings();
    QDialog::done(result);
}
