/*
 * Checks how camera clock offsets are gathered from a photo tree, changed, and turned back into a
 * list of corrections. The fixture builds one small tree and one list, and a reader function that
 * tells the camera from the file name replaces real metadata. Each test works on a fresh set of
 * clocks made from these, first directly and at the end through the dialog, which edits the
 * caller's clocks in place. Offsets are in seconds, true time minus the time the camera showed.
 */
#include "app/clock/CameraClocks.h"
#include "app/clock/FrmClock.h"
#include "tests/support/TestSupport.h"

#include <QDateTimeEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

const TCameraId Canon{QStringLiteral("Canon"), QStringLiteral("Canon EOS 80D"), QStringLiteral("0123")};
const TCameraId Nikon{QStringLiteral("NIKON CORPORATION"), QStringLiteral("NIKON D750"), {}};

// Any time on one fixed day, so differences between two calls are plain clock differences. A
// refused time fails the test here instead of passing on as 0, which the cases below use for a
// photo without a date.
TDateTime At(int h, int mi, int s)
{
    TDateTime v = 0;
    EXPECT_TRUE(TryEncodeDateTime(2021, 5, 6, h, mi, s, 0, v));
    return v;
}

// A tree of photos named after their camera ("canon1.jpg"), one folder among them, and one
// photo naming no camera.
class CameraClocksTest : public ::testing::Test {
protected:
    TPhotoTree tree;
    TClockCorrections corrections;

    void SetUp() override
    {
        // Insertion order fixes the rows the tests rely on: nikon1.jpg comes first, so Nikon is
        // row 0 and Canon row 1.
        TPhotoNode* root = tree.Insert(nullptr, TAttachMode::AddChildLast);
        root->Data.IsFolder = true;
        for (const char* name : {"nikon1.jpg", "canon1.jpg", "scan.jpg", "nikon2.jpg"})
            Photo(root, name);
        TPhotoNode* folder = tree.Insert(root, TAttachMode::AddChildLast);
        folder->Data.IsFolder = true;
        folder->Data.FileName = QStringLiteral("canon-folder");
        Photo(folder, "canon2.jpg");
        // Canon starts with both an offset and a zone, Nikon with no entry. The second entry fits
        // neither camera and must come through every change untouched.
        corrections.Add({Canon, {}, 60, QStringLiteral("Asia/Tokyo")});
        corrections.Add({{}, QStringLiteral("Other"), 5, {}});
    }
    void Photo(TPhotoNode* parent, const char* name)
    {
        tree.Insert(parent, TAttachMode::AddChildLast)->Data.FileName = QLatin1String(name);
    }
    // Goes by the start of the name alone. "canon-folder" would pass as a Canon photo too, so a
    // count that asked about folders would give Canon 3 instead of 2.
    static TCameraId Read(const QString& path)
    {
        return path.startsWith(QLatin1String("canon")) ? Canon : path.startsWith(QLatin1String("nikon")) ? Nikon : TCameraId();
    }
    TCameraClocks Clocks() const { return TCameraClocks(tree, corrections, Read); }
};

}  // namespace

TEST_F(CameraClocksTest, ListsTheCamerasWithTheirPhotosAndOffsets)
{
    const TCameraClocks clocks = Clocks();
    ASSERT_EQ(clocks.Cameras().size(), 2);
    EXPECT_EQ(clocks.Cameras()[0].Camera, Nikon);
    EXPECT_EQ(clocks.Cameras()[0].Photos, 2);
    EXPECT_EQ(clocks.Cameras()[0].Offset, 0);
    EXPECT_EQ(clocks.Cameras()[1].Camera, Canon);
    EXPECT_EQ(clocks.Cameras()[1].Photos, 2);  // the folder's name names no camera; its photo does
    EXPECT_EQ(clocks.Cameras()[1].Offset, 60);
    // scan.jpg gives an empty camera, which gets no row.
    EXPECT_EQ(clocks.IndexOf(TCameraId{}), -1);
}

TEST_F(CameraClocksTest, TheSyncShotSetsItsCamerasOffsetToTheDifference)
{
    struct Case {
        const char* what;
        TCameraId camera;
        TDateTime shown, truly;
        int row;
        qint64 nikon, canon;
    };
    // Nikon: 13:00:30 less 12:00:00 is 3630 s. Canon: 11:59:01 less 12:00:00 is -59 s, and it
    // replaces the old 60 rather than adding to it. The rows with -1 must leave both offsets at 0
    // and 60.
    const Case cases[] = {
        {"an hour and thirty seconds behind", Nikon, At(12, 0, 0), At(13, 0, 30), 0, 3630, 60},
        {"ahead", Canon, At(12, 0, 0), At(11, 59, 1), 1, 0, -59},
        {"a camera not in the project", TCameraId{QStringLiteral("X"), {}, {}}, At(12, 0, 0), At(13, 0, 0), -1, 0, 60},
        {"a photo without a date", Nikon, 0, At(13, 0, 0), -1, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCameraClocks clocks = Clocks();
        EXPECT_EQ(clocks.Synchronise(c.camera, c.shown, c.truly), c.row);
        EXPECT_EQ(clocks.Cameras()[0].Offset, c.nikon);
        EXPECT_EQ(clocks.Cameras()[1].Offset, c.canon);
    }
}

TEST_F(CameraClocksTest, ApplyingSetsEachCameraKeepsItsZoneAndTheOtherEntries)
{
    TCameraClocks clocks = Clocks();
    clocks.SetOffset(0, -120);
    clocks.SetOffset(1, 0);  // the zone alone still corrects
    TClockCorrections expected;
    expected.Add({Canon, {}, 0, QStringLiteral("Asia/Tokyo")});
    expected.Add({{}, QStringLiteral("Other"), 5, {}});
    expected.Add({Nikon, {}, -120, {}});
    EXPECT_EQ(clocks.Applied(corrections), expected);

    // Nikon has no zone, so at offset 0 its entry goes, while Canon's stays at 0 because of its
    // zone.
    clocks.SetOffset(0, 0);
    TClockCorrections noNikon;
    noNikon.Add({Canon, {}, 0, QStringLiteral("Asia/Tokyo")});
    noNikon.Add({{}, QStringLiteral("Other"), 5, {}});
    EXPECT_EQ(clocks.Applied(corrections), noNikon);  // nothing left to correct for it
}

TEST_F(CameraClocksTest, TheDialogTypesOffsetsAndTakesTheSyncShot)
{
    const TMainMessages messages;
    TCameraClocks clocks = Clocks();
    TFrmClock dialog(messages);
    dialog.Show(&clocks, QStringLiteral("/photos/nikon1.jpg"), Nikon, At(12, 0, 0));
    ASSERT_EQ(dialog.LstCameras->count(), 2);
    EXPECT_EQ(dialog.LstCameras->currentRow(), 0);  // the sync photo's camera
    EXPECT_EQ(dialog.LstCameras->item(1)->text(), QStringLiteral("Canon EOS 80D #0123 : 2 photo(s), décalage +60 s"));
    EXPECT_TRUE(dialog.BtnSync->isEnabled());

    // The sync photo shows 12:00:00 and the true time typed is 12:10:00, so the offset becomes 600
    // s, in the clocks, the spin box and the list line alike.
    dialog.DtpSync->setDateTime(ValueToDateTime(At(12, 10, 0)));
    dialog.BtnSync->click();
    EXPECT_EQ(clocks.Cameras()[0].Offset, 600);
    EXPECT_EQ(dialog.SpnOffset->value(), 600);
    EXPECT_EQ(dialog.LstCameras->item(0)->text(), QStringLiteral("NIKON CORPORATION NIKON D750 : 2 photo(s), décalage +600 s"));

    // Choosing a row loads its offset into the spin box. That must not write the value back to the
    // row just left, hence the check that Nikon still has 600.
    dialog.LstCameras->setCurrentRow(1);
    EXPECT_EQ(dialog.SpnOffset->value(), 60);
    dialog.SpnOffset->setValue(-30);
    EXPECT_EQ(clocks.Cameras()[1].Offset, -30);
    EXPECT_EQ(clocks.Cameras()[0].Offset, 600);

    // Without a photo of a listed camera there is no sync shot to take.
    dialog.Show(&clocks, QStringLiteral("/photos/scan.jpg"), TCameraId{}, At(12, 0, 0));
    EXPECT_FALSE(dialog.BtnSync->isEnabled());
    EXPECT_EQ(dialog.LstCameras->currentRow(), 0);
}
