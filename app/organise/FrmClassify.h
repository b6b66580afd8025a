#pragma once
// The classify dialog: a period from a closed list, or a gap in hours, and whether photos are
// first pulled out of the existing subfolders. Captions come from the language file.

#include "app/organise/Classify.h"
#include "app/organise/OrganiseDialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

class TFrmClassify : public TOrganiseDialog {
    Q_OBJECT
public:
    // HourUnit: the unit text shown after the hour count.
    explicit TFrmClassify(const QString& hourUnit, QWidget* parent = nullptr);

    TClassifyOptions Options() const;

    QRadioButton* BtrClassifyBy;
    QComboBox* CmbClassifyBy;
    QRadioButton* BtrClassifyByEmptyTime;
    QSpinBox* EdtClassifyBetween;
    QCheckBox* ChkBreakExistingDirectory;

private:
    void ApplyEnabling();
};
