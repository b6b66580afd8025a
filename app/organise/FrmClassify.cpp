/*
 * Builds the classify dialog, ties its widgets to their stored settings and turns their state into
 * a TClassifyOptions. Two radio buttons choose between a period from the list and a gap in hours,
 * and editing either value selects its button. Each toggle runs ApplyEnabling, which enables the
 * matching control and disables the other. Options reads the widgets when called, so it reflects
 * their state at that moment.
 */
#include "app/organise/FrmClassify.h"
#include "platform/settings/StoredSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmClassify::TFrmClassify(const QString& hourUnit, QWidget* parent) : TOrganiseDialog(parent)
{
    setObjectName(QStringLiteral("FrmClassify"));
    setWindowTitle(QStringLiteral("FrmClassify"));
    BtrClassifyBy = Named(new QRadioButton(QStringLiteral("BtrClassifyBy"), this), "BtrClassifyBy");
    BtrClassifyBy->setChecked(ClassifySettings::ByPeriod.Default());
    // Closed to typing: a typed text would name no period.
    CmbClassifyBy = Named(new QComboBox(this), "CmbClassifyBy");
    CmbClassifyBy->setEditable(false);
    // The order must match TClassifyMode, because Options casts the list index to the mode: index
    // 2 is Week and index 5 is All. ElapsedTime has no entry, as its radio button stands for it.
    CmbClassifyBy->addItems({QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Week"),
                             QStringLiteral("Month"), QStringLiteral("Year"), QStringLiteral("All")});
    CmbClassifyBy->setCurrentIndex(ClassifySettings::Period.Default());
    BtrClassifyByEmptyTime =
        Named(new QRadioButton(QStringLiteral("BtrClassifyByEmptyTime"), this), "BtrClassifyByEmptyTime");
    BtrClassifyByEmptyTime->setToolTip(QStringLiteral("BtrClassifyByEmptyTime"));
    EdtClassifyBetween = Named(new QSpinBox(this), "EdtClassifyBetween");
    // The spin box clamps values set from code too, so 250 would become 100.
    EdtClassifyBetween->setRange(0, 100);
    EdtClassifyBetween->setSingleStep(1);
    EdtClassifyBetween->setValue(ClassifySettings::ElapsedHours.Default());
    EdtClassifyBetween->setSuffix(QLatin1Char(' ') + hourUnit);
    ChkBreakExistingDirectory =
        Named(new QCheckBox(QStringLiteral("ChkBreakExistingDirectory"), this), "ChkBreakExistingDirectory");

    // Choosing a period or changing the hours selects the way that uses it.
    connect(CmbClassifyBy, &QComboBox::activated, BtrClassifyBy, [this] { BtrClassifyBy->setChecked(true); });
    // Unlike activated, which answers only the user, valueChanged also fires when code changes the
    // value. The default is therefore set before this connection is made.
    connect(EdtClassifyBetween, &QSpinBox::valueChanged, BtrClassifyByEmptyTime,
            [this] { BtrClassifyByEmptyTime->setChecked(true); });

    // Only the control of the chosen way is live.
    connect(BtrClassifyBy, &QRadioButton::toggled, this, &TFrmClassify::ApplyEnabling);
    connect(BtrClassifyByEmptyTime, &QRadioButton::toggled, this, &TFrmClassify::ApplyEnabling);

    auto* grid = new QGridLayout;
    grid->addWidget(BtrClassifyBy, 0, 0);
    grid->addWidget(CmbClassifyBy, 0, 1);
    grid->addWidget(BtrClassifyByEmptyTime, 1, 0);
    grid->addWidget(EdtClassifyBetween, 1, 1);
    grid->addWidget(ChkBreakExistingDirectory, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    FinishLayout(layout);

    // The hours before the radio buttons: restoring the value must not pick the way.
    SetStored({{ChkBreakExistingDirectory, "checked", &ClassifySettings::BreakExistingDirectory},
               {EdtClassifyBetween, "value", &ClassifySettings::ElapsedHours},
               {CmbClassifyBy, "currentIndex", &ClassifySettings::Period},
               {BtrClassifyBy, "checked", &ClassifySettings::ByPeriod},
               {BtrClassifyByEmptyTime, "checked", &ClassifySettings::ByElapsedTime}});
    // The toggled signal fires only on a change, so the first enabled state has to be set by hand.
    ApplyEnabling();
}

void TFrmClassify::ApplyEnabling()
{
    // Looks at this button alone, as Options does, so both treat the period as chosen even if
    // neither button is checked.
    const bool byElapsedTime = BtrClassifyByEmptyTime->isChecked();
    CmbClassifyBy->setEnabled(!byElapsedTime);
    EdtClassifyBetween->setEnabled(byElapsedTime);
}

TClassifyOptions TFrmClassify::Options() const
{
    TClassifyOptions options;
    // An empty choice in the list has index -1, which the bound turns into 0, Hour.
    options.Mode = BtrClassifyByEmptyTime->isChecked()
                       ? TClassifyMode::ElapsedTime
                       : TClassifyMode(qBound(0, CmbClassifyBy->currentIndex(), int(TClassifyMode::All)));
    options.ElapsedHours = EdtClassifyBetween->value();
    options.BreakExistingDirectory = ChkBreakExistingDirectory->isChecked();
    return options;
}
