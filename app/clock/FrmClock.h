#pragma once
// The cameras' clocks dialog: the project's cameras with their photo counts and offsets; an
// offset typed for the chosen camera, or set from a sync shot ("this photo was really taken
// at …"). It edits a TCameraClocks the caller applies on OK.

#include "app/clock/CameraClocks.h"
#include "app/i18n/MainMessages.h"

#include <QDialog>

class QDateTimeEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TFrmClock : public QDialog {
    Q_OBJECT
public:
    TFrmClock(const TMainMessages& messages, QWidget* parent = nullptr);

    // Shows Clocks (kept by the caller while the dialog is open). SyncPhoto, when not empty, is
    // the photo of the sync shot, taken by SyncCamera and dated Shown by its file.
    void Show(TCameraClocks* clocks, const QString& syncPhoto, const TCameraId& syncCamera, TDateTime shown);
    // A camera's line: "label : n photo(s), offset s".
    static QString CameraLine(const TCameraClock& clock, const TMainMessages& messages);

    QLabel* LblCameras;
    QListWidget* LstCameras;
    QLabel* LblOffset;
    QSpinBox* SpnOffset;
    QLabel* LblSync;
    QLabel* TxtSyncPhoto;  // the sync photo's file name: data, not a caption
    QDateTimeEdit* DtpSync;
    QPushButton* BtnSync;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    void Refresh(int row);
    void OffsetTyped(int seconds);
    void Synchronise();

    const TMainMessages& m_messages;
    TCameraClocks* m_clocks = nullptr;
    TCameraId m_syncCamera;
    TDateTime m_shown = 0;
};
