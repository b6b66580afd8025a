// The tree shows what the real plug-in's run will do, as its plan says, and a run under the
// stop policy whose plan would stop touches no file: the real window, the real PlgMBTRen and
// its shipped masks.

#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/treeview/NodeLook.h"
#include "platform/values/ValuesList.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QDir>
#include <QTreeWidget>

namespace {

class TreePlanTest : public MainWindowTest {
protected:
    QString target;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        target = TempPath(QStringLiteral("cible"));
        QSettings().setValue(QStringLiteral("Ren/CopyDirectory"), target);  // copies, stop policy
        StartWithNewProject();
    }
    // Photos taken at the same second, each with the shipped mask Mask.
    QList<TPhotoNode*> AddPhotos(const QStringList& names, const QString& mask)
    {
        QList<TPhotoNode*> nodes;
        QDir().mkpath(TempPath(QStringLiteral("photos")));
        for (const QString& name : names) {
            const QString path = TempPath(QStringLiteral("photos/") + name);
            PhotoMetadata metadata;
            metadata.exif = {{"Exif.Photo.DateTimeOriginal", "2024:07:12 10:00:00"}};
            WritePhoto(path, MakeJpeg(QuadrantImage(32, 24)), metadata);
            TPhotoNode* node = window->Project().AddPhotoNode(path, Root(), TAttachMode::AddChildLast);
            node->Data.Values = ValuesList::ToText({QStringLiteral("TypeFormula=F"), QStringLiteral("Formula=") + mask});
            TProject::ClearCaptions(node);
            nodes << node;
        }
        return nodes;
    }
    QVariant Data(TPhotoNode* node, int role) const { return IndexOf(node).data(role); }
    // Waits, without a fixed time, until every node has its caption from the plan.
    bool CaptionsBecome(const QList<TPhotoNode*>& nodes, const QStringList& captions)
    {
        return QTest::qWaitFor([&] {
            QStringList shown;
            for (TPhotoNode* node : nodes)
                shown << Data(node, Qt::DisplayRole).toString();
            return shown == captions;
        }, 30000);
    }
};

TEST_F(TreePlanTest, CaptionsShowTheCountersTheRunWillGive)
{
    const QList<TPhotoNode*> photos = AddPhotos({"a.jpg", "b.jpg", "c.jpg"}, QStringLiteral("Date et compteur"));
    EXPECT_TRUE(CaptionsBecome(photos, {"a.jpg -> 20240712_1.jpg", "b.jpg -> 20240712_2.jpg", "c.jpg -> 20240712_3.jpg"}));
    for (TPhotoNode* node : photos)
        EXPECT_FALSE(Data(node, Qt::BackgroundRole).isValid()) << "nothing to mark";

    // A photo leaves: the others count again.
    window->Project().Tree().Delete(photos[0]);
    EXPECT_TRUE(CaptionsBecome({photos[1], photos[2]}, {"b.jpg -> 20240712_1.jpg", "c.jpg -> 20240712_2.jpg"}));
}

// Five photos aimed at one name: each is marked with the clash it is part of, and "Générer"
// under the stop policy stops before the first copy with the plan's problems in its log and
// one error box, the very list "Vérifier" shows.
TEST_F(TreePlanTest, ClashesAreMarkedAndStopTheRunBeforeAnyFile)
{
    const QList<TPhotoNode*> photos =
        AddPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}, QStringLiteral("Date de prise de vue"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Data(photos.last(), Qt::BackgroundRole).isValid(); }, 30000));
    for (TPhotoNode* node : photos) {
        SCOPED_TRACE(node->Data.FileName.toStdString());
        EXPECT_TRUE(Data(node, Qt::BackgroundRole).isValid());
        EXPECT_EQ(Data(node, Qt::ForegroundRole).value<QColor>(), TNodeLook::Red());
        EXPECT_TRUE(Data(node, Qt::ToolTipRole).toString().contains(QLatin1String("20240712_100000.jpg")));
        EXPECT_TRUE(Data(node, Qt::StatusTipRole).toString().contains(QStringLiteral("donneraient le même fichier")));
    }

    QStringList checked, logged;
    modal.Then([&](QDialog& d) {
        auto& review = static_cast<TFrmNewProject&>(d);
        review.show();
        dialogs.Answers = {mrOk};
        review.BtnCheck->click();
        checked = dialogs.AskedTexts();
        dialogs.Asked.clear();
        dialogs.Answers = {mrOk, mrOk};  // the run's error box, and whatever follows a stopped run
        review.hide();
        return int(QDialog::Accepted);  // "Execute"
    });
    modal.Then([&](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        // The run stops at once, its problems in the log.
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.LstComments->topLevelItemCount() > 0 && !run.Running(); }, 30000));
        for (int i = 0; i < run.LstComments->topLevelItemCount(); ++i)
            logged << run.LstComments->topLevelItem(i)->text(1);
        run.reject();
        return run.result();
    });
    Trigger(Act().ActGenerate);
    dialogs.Answers.clear();
    EXPECT_FALSE(QDir(target).exists() && !QDir(target).isEmpty()) << "no file written";
    ASSERT_EQ(checked.size(), 1);
    ASSERT_FALSE(dialogs.Asked.isEmpty());
    EXPECT_TRUE(dialogs.Asked[0].Text.contains(QStringLiteral("aucun fichier n'a été touché"))) << dialogs.Asked[0].Text.toStdString();
    IGenerationControl* control = static_cast<IGenerationControl*>(dynamic_cast<IGenerationControl*>(window->CurrentPlugin()));
    ASSERT_NE(control, nullptr);
    int stops = 0;
    for (const TPlanProblem& problem : control->PlanGeneration(window->ProjectFile().BuildProjectXml(false)).Problems) {
        if (!problem.Stops)
            continue;
        ++stops;
        EXPECT_EQ(problem.Code, QStringLiteral("clash"));
        EXPECT_FALSE(logged.filter(problem.Text).isEmpty()) << "in the run's log: " << problem.Text.toStdString();
        EXPECT_TRUE(dialogs.Asked[0].Text.contains(problem.Text)) << "in its error box";
        EXPECT_TRUE(checked[0].contains(problem.Text)) << "and in what Vérifier shows";
    }
    EXPECT_EQ(stops, 4);
    ASSERT_EQ(Root()->ChildCount(), 5) << "the tree stays on the photos";
    EXPECT_EQ(Root()->Child(0)->Data.FileName, photos[0]->Data.FileName);
}

} // namespace
