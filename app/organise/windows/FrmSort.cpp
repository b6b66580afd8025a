/*
 * Builds the sort dialog's controls, ties five of them to stored settings and turns their state
 * into a TSortOptions. The constructor only sets start values; the inherited RestoreSettings later
 * lays the stored ones over them, through the list given to SetStored. Options reads the controls
 * live, so it reflects whatever they hold when it is called.
 */
#include "app/organise/windows/FrmSort.h"
#include "platform/settings/StoredSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmSort::TFrmSort(QWidget* parent) : TOrganiseDialog(parent)
{
    setObjectName(QStringLiteral("FrmSort"));
    setWindowTitle(QStringLiteral("FrmSort"));
    LblSortCriteria = Named(new QLabel(QStringLiteral("LblSortCriteria"), this), "LblSortCriteria");
    CmbCriteria = Named(new QComboBox(this), "CmbCriteria");
    // Options casts the position in this list to TSortCriteria, so the items must keep the order
    // of that enum's values.
    CmbCriteria->addItems({QStringLiteral("Name"), QStringLiteral("Digitalized Date"), QStringLiteral("Size"),
                           QStringLiteral("Extension")});
    CmbCriteria->setCurrentIndex(SortSettings::Criteria.Default());
    BtrAscending = Named(new QRadioButton(QStringLiteral("Croissant"), this), "BtrAscending");
    BtrAscending->setChecked(SortSettings::Ascending.Default());
    BtrDescending = Named(new QRadioButton(QStringLiteral("D\u00e9croissant"), this), "BtrDescending");
    ChkSortDirectory = Named(new QCheckBox(this), "ChkSortDirectory");
    LblSortDirectory = Named(new QLabel(QStringLiteral("LblSortDirectory"), this), "LblSortDirectory");
    LblSortDirectory->setBuddy(ChkSortDirectory);
    ChkRecursif = Named(new QCheckBox(this), "ChkRecursif");
    LblRecursif = Named(new QLabel(QStringLiteral("R\u00e9cursif"), this), "LblRecursif");
    LblRecursif->setBuddy(ChkRecursif);

    auto* grid = new QGridLayout;
    grid->addWidget(LblSortCriteria, 0, 0);
    grid->addWidget(CmbCriteria, 0, 1);
    grid->addWidget(BtrAscending, 1, 0);
    grid->addWidget(BtrDescending, 1, 1);
    grid->addWidget(ChkSortDirectory, 2, 0, Qt::AlignRight);
    grid->addWidget(LblSortDirectory, 2, 1);
    grid->addWidget(ChkRecursif, 3, 0, Qt::AlignRight);
    grid->addWidget(LblRecursif, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    FinishLayout(layout);

    // The two radio buttons share a parent and so exclude each other: checking one unchecks the
    // other. BtrAscending is restored last, so if both were stored as true, ascending wins.
    SetStored({{CmbCriteria, "currentIndex", &SortSettings::Criteria},
               {ChkRecursif, "checked", &SortSettings::Recursive},
               {ChkSortDirectory, "checked", &SortSettings::SortDirectories},
               {BtrDescending, "checked", &SortSettings::Descending},
               {BtrAscending, "checked", &SortSettings::Ascending}});
}

TSortOptions TFrmSort::Options() const
{
    TSortOptions options;
    // With no item selected the index is -1 and is held to 0, the first criterion; anything above
    // Extension becomes Extension.
    options.Criteria = TSortCriteria(qBound(0, CmbCriteria->currentIndex(), int(TSortCriteria::Extension)));
    options.Descending = !BtrAscending->isChecked();
    options.SortDirectories = ChkSortDirectory->isChecked();
    options.Recursive = ChkRecursif->isChecked();
    return options;
}
