/*
 * Checks the sort and classify dialogs through their public controls: what they offer at first,
 * what Options() returns after a change, and what survives closing and reopening. Both keep their
 * state in QSettings under the "Sort" group, so each test starts by clearing it. A round trip
 * closes one dialog, reads the stored keys, then builds a second dialog and calls
 * RestoreSettings() before looking at its options. The classify tests also follow the choice
 * between a period and a gap in hours, which the controls can change by themselves.
 */
#include "app/organise/FrmClassify.h"
#include "app/organise/FrmSort.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

namespace {

class OrganiseDialogsTest : public TempDirTest {
protected:
    // Without this, values stored by an earlier test would be restored as if they were the
    // defaults.
    void SetUp() override { QSettings().remove(QStringLiteral("Sort")); }
};

TEST_F(OrganiseDialogsTest, SortDefaultsAndOptions)
{
    TFrmSort dialog;
    dialog.RestoreSettings();
    EXPECT_EQ(dialog.CmbCriteria->count(), 4);
    const TSortOptions defaults = dialog.Options();
    EXPECT_EQ(defaults.Criteria, TSortCriteria::Date);
    EXPECT_FALSE(defaults.Descending);
    EXPECT_FALSE(defaults.SortDirectories);
    EXPECT_FALSE(defaults.Recursive);

    // The criteria follow the list's order: index 0 gives Name and index 3 gives Extension, so
    // reordering the entries changes what a stored index means.
    dialog.CmbCriteria->setCurrentIndex(3);
    dialog.BtrDescending->setChecked(true);
    dialog.ChkSortDirectory->setChecked(true);
    dialog.ChkRecursif->setChecked(true);
    const TSortOptions chosen = dialog.Options();
    EXPECT_EQ(chosen.Criteria, TSortCriteria::Extension);
    EXPECT_TRUE(chosen.Descending && chosen.SortDirectories && chosen.Recursive);
    // The two directions exclude each other, so checking Descending has to clear Ascending.
    EXPECT_FALSE(dialog.BtrAscending->isChecked());
}

TEST_F(OrganiseDialogsTest, SortSettingsAreStoredOnCancelAndReadOnOpening)
{
    {
        TFrmSort dialog;
        dialog.CmbCriteria->setCurrentIndex(0);
        dialog.BtrDescending->setChecked(true);
        dialog.ChkRecursif->setChecked(true);
        // Cancelling stores the controls just as accepting does.
        dialog.reject();
    }
    const QSettings settings;
    EXPECT_EQ(settings.value("Sort/CmbCriteria_ItemIndex").toInt(), 0);
    EXPECT_TRUE(settings.value("Sort/BtrDescending_Checked").toBool());
    EXPECT_FALSE(settings.value("Sort/BtrAscending_Checked").toBool());
    EXPECT_TRUE(settings.value("Sort/ChkRecursif_Checked").toBool());
    EXPECT_FALSE(settings.value("Sort/ChkSortDirectory_Checked").toBool());

    TFrmSort reopened;
    reopened.RestoreSettings();
    const TSortOptions options = reopened.Options();
    // toInt() gives 0 for a missing key as well. Name differs from the default Date, so this is
    // what shows that index 0 was really stored and read.
    EXPECT_EQ(options.Criteria, TSortCriteria::Name);
    EXPECT_TRUE(options.Descending);
    EXPECT_TRUE(options.Recursive);
}

TEST_F(OrganiseDialogsTest, ClassifyDefaultsAndTheWayFollowsTheControlUsed)
{
    TFrmClassify dialog(QStringLiteral("Heures"));
    dialog.RestoreSettings();
    EXPECT_FALSE(dialog.CmbClassifyBy->isEditable());
    EXPECT_EQ(dialog.CmbClassifyBy->count(), 6);
    EXPECT_EQ(dialog.EdtClassifyBetween->minimum(), 0);
    EXPECT_EQ(dialog.EdtClassifyBetween->maximum(), 100);
    // The unit comes from the constructor's argument, with a space put before it.
    EXPECT_EQ(dialog.EdtClassifyBetween->suffix(), QStringLiteral(" Heures"));
    TClassifyOptions options = dialog.Options();
    EXPECT_EQ(options.Mode, TClassifyMode::Day);
    EXPECT_EQ(options.ElapsedHours, 24);
    EXPECT_FALSE(options.BreakExistingDirectory);

    // Changing the hours is enough to switch to the gap: 6 selects ElapsedTime with 6 hours,
    // without a click on the radio button.
    dialog.EdtClassifyBetween->setValue(6);
    EXPECT_TRUE(dialog.BtrClassifyByEmptyTime->isChecked());
    EXPECT_EQ(dialog.Options().Mode, TClassifyMode::ElapsedTime);
    EXPECT_EQ(dialog.Options().ElapsedHours, 6);

    dialog.CmbClassifyBy->setCurrentIndex(2);
    // Qt sends activated only when the user picks an entry, not from setCurrentIndex, so the test
    // sends it itself to switch back to the period.
    emit dialog.CmbClassifyBy->activated(2);
    EXPECT_TRUE(dialog.BtrClassifyBy->isChecked());
    EXPECT_EQ(dialog.Options().Mode, TClassifyMode::Week);
}

// Only the control of the chosen way can be used: the list for a period, the hours for a gap,
// as built, as restored and as chosen.
TEST_F(OrganiseDialogsTest, ClassifyEnablesTheControlOfTheChosenWay)
{
    const auto expectLive = [](const TFrmClassify& dialog, bool byGap) {
        EXPECT_EQ(dialog.CmbClassifyBy->isEnabled(), !byGap);
        EXPECT_EQ(dialog.EdtClassifyBetween->isEnabled(), byGap);
    };
    {
        TFrmClassify dialog(QStringLiteral("Heures"));
        expectLive(dialog, false);
        dialog.BtrClassifyByEmptyTime->click();
        expectLive(dialog, true);
        dialog.BtrClassifyBy->click();
        expectLive(dialog, false);
        // Left on the gap before accepting, because a new dialog starts on the period; the
        // reopened one can only show the gap if it was restored.
        dialog.BtrClassifyByEmptyTime->click();
        dialog.accept();
    }
    TFrmClassify reopened(QStringLiteral("Heures"));
    reopened.RestoreSettings();
    expectLive(reopened, true);
}

TEST_F(OrganiseDialogsTest, ClassifySettingsRoundTripWithoutTheHoursPickingTheWay)
{
    {
        TFrmClassify dialog(QStringLiteral("Hours"));
        dialog.EdtClassifyBetween->setValue(12);
        dialog.CmbClassifyBy->setCurrentIndex(4);
        // Must come after setValue, which selects the gap as a side effect; otherwise the gap
        // would be the way stored.
        dialog.BtrClassifyBy->setChecked(true);
        dialog.ChkBreakExistingDirectory->setChecked(true);
        dialog.accept();
    }
    const QSettings settings;
    EXPECT_EQ(settings.value("Sort/EdtClassifyBetween_Value").toInt(), 12);
    EXPECT_EQ(settings.value("Sort/CmbClassifyBy_ItemIndex").toInt(), 4);
    EXPECT_TRUE(settings.value("Sort/BtrClassifyBy_Checked").toBool());
    EXPECT_FALSE(settings.value("Sort/BtrClassifyByEmptyTime_Checked").toBool());
    EXPECT_TRUE(settings.value("Sort/ChkBreakExistingDirectory_Checked").toBool());

    TFrmClassify reopened(QStringLiteral("Hours"));
    reopened.RestoreSettings();
    const TClassifyOptions options = reopened.Options();
    // Restoring 12 hours must not select the gap the way an edit does: index 4 still gives Year,
    // and the hours are reported although the period is in use.
    EXPECT_EQ(options.Mode, TClassifyMode::Year);
    EXPECT_EQ(options.ElapsedHours, 12);
    EXPECT_TRUE(options.BreakExistingDirectory);
}

}  // namespace
