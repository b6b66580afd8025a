/*
 * Runs the clock correction command from the main window's action to the project's stored
 * corrections. Photos that share one camera are written and added to the project, then a scripted
 * handler enters the true time in the dialog and closes it with OK or Cancel. Each handler must be
 * queued before the action is triggered.
 */
#include "app/clock/FrmClock.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QDateTimeEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class ClockCommandTest : public MainWindowTest {
protected:
    // A photo of the camera "Canon EOS" under the project root, taken (by its clock) at noon.
    TPhotoNode* AddPhoto(const QString& name)
    {
        const QString path = TempPath(name);
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "EOS"},
                         {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:00:00"}};
        WritePhoto(path, MakeJpeg(QuadrantImage(8, 8)), metadata);
        return window->Project().AddPhotoNode(path, Root(), TAttachMode::AddChildLast);
    }
    static TModalScript::THandler SyncTo(const QDateTime& truly, bool ok)
    {
        // Captured by value, since the handler runs after SyncTo has returned.
        return [truly, ok](QDialog& d) {
            auto& dialog = dynamic_cast<TFrmClock&>(d);
            EXPECT_EQ(dialog.LstCameras->count(), 1);
            // Needs exactly two photos in the project. On the second opening, the zero offset also
            // shows that the cancelled sync left nothing behind.
            EXPECT_EQ(dialog.LstCameras->item(0)->text(), QStringLiteral("Canon EOS : 2 photo(s), décalage 0 s"));
            dialog.DtpSync->setDateTime(truly);
            dialog.BtnSync->click();
            ok ? dialog.accept() : dialog.reject();
            return dialog.result();
        };
    }
};

}  // namespace

TEST_F(ClockCommandTest, TheSyncShotSetsTheCamerasCorrectionOnOkOnly)
{
    StartWithNewProject();
    AddPhoto(QStringLiteral("a.jpg"));
    TPhotoNode* b = AddPhoto(QStringLiteral("b.jpg"));
    EXPECT_TRUE(Act().ActClockCorrections->isEnabled());
    Focus(b);
    const QDateTime truly(QDate(2021, 5, 6), QTime(13, 0, 5));

    modal.Then(SyncTo(truly, false));
    Trigger(Act().ActClockCorrections);
    EXPECT_TRUE(window->Project().ClockCorrections().IsEmpty());

    modal.Then(SyncTo(truly, true));
    Trigger(Act().ActClockCorrections);
    TClockCorrections expected;
    // True time 13:00:05 less camera time 12:00:00 is 3600 + 5 = 3605 seconds.
    expected.Add({{QStringLiteral("Canon"), QStringLiteral("EOS"), {}}, {}, 3605, {}});
    EXPECT_EQ(window->Project().ClockCorrections(), expected);
    EXPECT_EQ(modal.Shown, QStringList({"FrmNewProject", "FrmClock", "FrmClock"}));
}
