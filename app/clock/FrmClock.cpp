/*
 * Edits camera clock offsets held by the caller, with the list and the spin box as views of the
 * same TCameraClocks. Show must run first, since it stores the pointer and fills the list in the
 * order of Cameras(), which makes a list row the camera's index everywhere else. Selecting a row
 * loads its offset, typing writes it back, and the sync button computes it from two dates. Each
 * change goes straight into the caller's object, so cancelling undoes nothing there: the caller
 * decides by the dialog's result.
 */
#include "app/clock/FrmClock.h"

#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

template <class TWidget>
TWidget* Named(TWidget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TFrmClock::TFrmClock(const TMainMessages& messages, QWidget* parent) : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("FrmClock"));
    setWindowTitle(QStringLiteral("Horloges des appareils"));
    LblCameras = Named(new QLabel(QStringLiteral("Appareils du projet"), this), "LblCameras");
    LstCameras = Named(new QListWidget(this), "LstCameras");
    LblCameras->setBuddy(LstCameras);
    LblOffset = Named(new QLabel(QStringLiteral("Décalage (secondes)"), this), "LblOffset");
    SpnOffset = Named(new QSpinBox(this), "SpnOffset");
    // A spin box runs from 0 to 99 by default, which would cut off negative offsets and larger
    // ones such as 3600.
    SpnOffset->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    LblOffset->setBuddy(SpnOffset);
    LblSync = Named(new QLabel(QStringLiteral("Cette photo a vraiment été prise le"), this), "LblSync");
    DtpSync = Named(new QDateTimeEdit(this), "DtpSync");
    LblSync->setBuddy(DtpSync);
    TxtSyncPhoto = Named(new QLabel(this), "TxtSyncPhoto");
    DtpSync->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    DtpSync->setCalendarPopup(true);
    BtnSync = Named(new QPushButton(QStringLiteral("Régler son appareil"), this), "BtnSync");
    BtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOk");
    BtnOk->setDefault(true);
    BtnCancel = Named(new QPushButton(QStringLiteral("Annuler"), this), "BtnCancel");

    auto* grid = new QGridLayout;
    grid->addWidget(LblOffset, 0, 0);
    grid->addWidget(SpnOffset, 0, 1);
    grid->addWidget(LblSync, 1, 0);
    grid->addWidget(DtpSync, 1, 1);
    grid->addWidget(TxtSyncPhoto, 2, 0);
    grid->addWidget(BtnSync, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblCameras);
    layout->addWidget(LstCameras);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(LstCameras, &QListWidget::currentRowChanged, this, &TFrmClock::Refresh);
    connect(SpnOffset, &QSpinBox::valueChanged, this, &TFrmClock::OffsetTyped);
    connect(BtnSync, &QPushButton::clicked, this, &TFrmClock::Synchronise);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmClock::CameraLine(const TCameraClock& clock, const TMainMessages& messages)
{
    // QString::number writes the minus itself, so only the plus is added: +3600, -120, and plain
    // 0.
    const QString offset = (clock.Offset > 0 ? QStringLiteral("+") : QString()) + QString::number(clock.Offset);
    return FormatMessage(messages.CameraClockLine, {clock.Camera.Label(), QString::number(clock.Photos), offset});
}

void TFrmClock::Show(TCameraClocks* clocks, const QString& syncPhoto, const TCameraId& syncCamera, TDateTime shown)
{
    m_clocks = clocks;
    m_syncCamera = syncCamera;
    m_shown = shown;
    LstCameras->clear();
    for (const TCameraClock& clock : clocks->Cameras())
        LstCameras->addItem(CameraLine(clock, m_messages));
    const int syncRow = clocks->IndexOf(syncCamera);
    // A sync needs a photo, a camera found in the list and a date from its file; if one is
    // missing, the four sync controls are disabled.
    const bool canSync = !syncPhoto.isEmpty() && syncRow >= 0 && shown != 0;
    TxtSyncPhoto->setText(syncPhoto.isEmpty() ? QString() : QFileInfo(syncPhoto).fileName());
    // Starts from the camera's own date, so the user changes only the part that is wrong.
    if (canSync)
        DtpSync->setDateTime(ValueToDateTime(shown));
    for (QWidget* w : std::initializer_list<QWidget*>{LblSync, TxtSyncPhoto, DtpSync, BtnSync})
        w->setEnabled(canSync);
    LstCameras->setCurrentRow(canSync ? syncRow : (clocks->Cameras().isEmpty() ? -1 : 0));
    // With no cameras the row stays -1 and the list sends no change signal, so the spin box is
    // brought up to date here.
    Refresh(LstCameras->currentRow());
}

void TFrmClock::Refresh(int row)
{
    const bool any = m_clocks && row >= 0 && row < m_clocks->Cameras().size();
    // Without this, setValue would emit valueChanged and OffsetTyped would write the loaded value
    // back as if it had been typed.
    const QSignalBlocker quiet(SpnOffset);
    SpnOffset->setEnabled(any);
    SpnOffset->setValue(any ? int(m_clocks->Cameras()[row].Offset) : 0);
}

void TFrmClock::OffsetTyped(int seconds)
{
    const int row = LstCameras->currentRow();
    if (!m_clocks || row < 0)
        return;
    m_clocks->SetOffset(row, seconds);
    LstCameras->item(row)->setText(CameraLine(m_clocks->Cameras()[row], m_messages));
}

void TFrmClock::Synchronise()
{
    if (!m_clocks)
        return;
    const int row = m_clocks->Synchronise(m_syncCamera, m_shown, DateTimeToValue(DtpSync->dateTime()));
    if (row < 0)
        return;
    LstCameras->item(row)->setText(CameraLine(m_clocks->Cameras()[row], m_messages));
    // When the row is already the current one, setCurrentRow signals nothing; the Refresh after it
    // then shows the new offset.
    LstCameras->setCurrentRow(row);
    Refresh(row);
}
