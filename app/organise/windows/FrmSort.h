#pragma once
// The sort dialog: the key, the direction, whether folders are ordered among themselves and
// whether folders below are sorted too. Captions come from the language file.

#include "app/organise/windows/OrganiseDialog.h"
#include "app/organise/Sort.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class TFrmSort : public TOrganiseDialog {
    Q_OBJECT
public:
    explicit TFrmSort(QWidget* parent = nullptr);

    TSortOptions Options() const;

    QLabel* LblSortCriteria;
    QComboBox* CmbCriteria;
    QRadioButton* BtrAscending;
    QRadioButton* BtrDescending;
    QCheckBox* ChkSortDirectory;
    QLabel* LblSortDirectory;
    QCheckBox* ChkRecursif;
    QLabel* LblRecursif;
};
