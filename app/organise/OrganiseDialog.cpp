/*
 * Gives the organising dialogs their buttons and stored settings. A derived constructor builds its
 * controls, calls FinishLayout() and registers them with SetStored(); only then can
 * RestoreSettings() fill them.
 */
#include "app/organise/OrganiseDialog.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QSettings>

namespace {

const QString SettingsGroup = QStringLiteral("Sort");

QString KeyOf(const QWidget* control, const char* storedName)
{
    // For example Sort/CmbClassifyBy_ItemIndex: the stored name, not the Qt property name, ends
    // the key.
    return SettingsGroup + QLatin1Char('/') + control->objectName() + QLatin1Char('_') + QLatin1String(storedName);
}

}  // namespace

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
    // The dialog keeps to its size hint, so it grows with longer captions and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TOrganiseDialog::RestoreSettings()
{
    const QSettings settings;
    for (const TStored& s : m_stored) {
        const QVariant value = settings.value(KeyOf(s.Control, s.StoredName));
        // A key never written leaves the constructor's default in place.
        if (value.isValid())
            s.Control->setProperty(s.Property, value);
    }
}

void TOrganiseDialog::SaveSettings() const
{
    QSettings settings;
    for (const TStored& s : m_stored)
        settings.setValue(KeyOf(s.Control, s.StoredName), s.Control->property(s.Property));
}

void TOrganiseDialog::done(int result)
{
    // accept() and reject() both end here, so Cancel saves the controls too.
    SaveSettings();
    QDialog::done(result);
}
