/*
 * Drives the sort and classify commands of the main window through their dialogs and compares the
 * order and names of the project root's children before and after. Each test starts a new project,
 * focuses a node, queues a dialog answer and only then triggers the command, since the modal
 * script must already hold the answer when the dialog opens. Cancelled and accepted runs are both
 * checked.
 */
#include "app/organise/windows/FrmClassify.h"
#include "app/organise/windows/FrmSort.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/platform/exif/PhotoFixtures.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

class OrganiseCommandsTest : public MainWindowTest {
protected:
    // Photos under the project root, taken on the given days of May 2004.
    void AddPhotos(const QList<std::pair<QString, int>>& photos)
    {
        const QByteArray jpeg = MakeJpeg(QuadrantImage(8, 8));
        for (const auto& [name, day] : photos) {
            const QString path = TempPath(name);
            PhotoMetadata metadata;
            // The day is padded to two digits, so 6 gives "2004:05:06 10:00:00", the fixed-width
            // form EXIF dates have.
            metadata.exif = {{"Exif.Photo.DateTimeOriginal", QStringLiteral("2004:05:%1 10:00:00").arg(day, 2, 10, QLatin1Char('0')).toStdString()}};
            WritePhoto(path, jpeg, metadata);
            window->Project().AddPhotoNode(path, Root(), TAttachMode::AddChildLast);
        }
        window->Project().RecountProject();
    }
    // Direct children only, in tree order, so a comparison checks the order as well as the names.
    QStringList Children() const
    {
        QStringList names;
        for (int i = 0; i < Root()->ChildCount(); ++i)
            names << FileNamePart(Root()->Child(i)->Data.FileName);
        return names;
    }
    // Set runs before the dialog closes, even when ok is false, so a test can change a control and
    // then cancel. The reference cast throws if another type of window opens.
    template <class TDialog>
    static TModalScript::THandler Answer(std::function<void(TDialog&)> set, bool ok)
    {
        return [set, ok](QDialog& d) {
            auto& dialog = dynamic_cast<TDialog&>(d);
            set(dialog);
            ok ? dialog.accept() : dialog.reject();
            return dialog.result();
        };
    }
};

TEST_F(OrganiseCommandsTest, CommandsNeedAFocusedNode)
{
    StartWithNewProject();
    // A null node maps to an invalid index, which leaves the tree without a current item.
    Focus(nullptr);
    EXPECT_FALSE(Act().ActSortDirectory->isEnabled());
    EXPECT_FALSE(Act().ActClassify->isEnabled());
    Focus(Root());
    EXPECT_TRUE(Act().ActSortDirectory->isEnabled());
    EXPECT_TRUE(Act().ActClassify->isEnabled());
}

TEST_F(OrganiseCommandsTest, SortRunsOnOkOnlyAndKeepsTheDialogsSettings)
{
    StartWithNewProject();
    AddPhotos({{"b.jpg", 6}, {"c.jpg", 4}, {"a.jpg", 5}});
    Focus(Root()->Child(0));  // a photo: its folder is sorted

    modal.Then(Answer<TFrmSort>([](TFrmSort& d) { d.BtrDescending->setChecked(true); }, false));
    Trigger(Act().ActSortDirectory);
    EXPECT_EQ(Children(), QStringList({"b.jpg", "c.jpg", "a.jpg"}));

    Focus(Root()->Child(0));
    // Reopened with the stored direction; by date, descending.
    modal.Then(Answer<TFrmSort>([](TFrmSort& d) { EXPECT_TRUE(d.BtrDescending->isChecked()); }, true));
    Trigger(Act().ActSortDirectory);
    EXPECT_EQ(Children(), QStringList({"b.jpg", "a.jpg", "c.jpg"}));
    EXPECT_EQ(modal.Shown, QStringList({"FrmNewProject", "FrmSort", "FrmSort"}));
}

TEST_F(OrganiseCommandsTest, ClassifyMakesDateFoldersAndRecounts)
{
    StartWithNewProject();
    AddPhotos({{"a.jpg", 6}, {"b.jpg", 7}, {"c.jpg", 6}});
    Focus(Root());
    modal.Then(Answer<TFrmClassify>([](TFrmClassify&) {}, false));
    Trigger(Act().ActClassify);
    EXPECT_EQ(Children(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));

    Focus(Root());
    modal.Then(Answer<TFrmClassify>([](TFrmClassify& d) { d.CmbClassifyBy->setCurrentIndex(1); }, true));
    Trigger(Act().ActClassify);
    // Photos a and c share 6 May and b is from 7 May, hence two folders, the first holding two
    // photos.
    EXPECT_EQ(Children(), QStringList({"20040506", "20040507"}));
    EXPECT_EQ(Root()->Child(0)->ChildCount(), 2);
    EXPECT_EQ(window->Project().Gauge().Photos, 3);
}

}  // namespace
