// The photo panel of the real main window with the real rename plug-in: the selection's values
// handed to the form, "Valider" and "Annuler", the preview, in-place caption editing.

#include "app/clock/FrmClock.h"
#include "app/photopanel/PreviewImage.h"
#include "platform/values/ValuesList.h"
#include "tests/app/mainwindow/MainWindowTestSupport.h"
#include "tests/app/mainwindow/RecordingPlugin.h"
#include "tests/platform/exif/DeviceFixtures.h"

#include <QComboBox>
#include <QLocale>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QLineEdit>

namespace {

const QString EventMask = QStringLiteral("Événement et date");

// Lets a test write a node's values on one line: "TypeFormula=D|VAR1=x" becomes the stored text of
// two entries.
QString Lines(const QString& text) { return ValuesList::ToText(text.split(QLatin1Char('|'))); }

class PhotoPanelTest : public MainWindowTest {
protected:
    // Wraps the window's current plug-in and notes the calls made to it. The panel only gets a raw
    // pointer, so the recorder must outlive the window. Plain destruction would go the other way
    // round, as members of a derived class die before those of its base; TearDown therefore ends
    // the window first.
    std::unique_ptr<TRecordingPlugin> recorder;

    void SetUp() override
    {
        // The base clears the stored settings, which has to happen before the window starts.
        MainWindowTest::SetUp();
        StartWithNewProject();
        recorder = std::make_unique<TRecordingPlugin>(*window->CurrentPlugin());
        // The panel fetches its plug-in through this function, so from here on its calls pass
        // through the recorder. The value form is still the one of the plug-in underneath, which
        // is where Form looks for widgets.
        window->PhotoPanel().Plugin = [this] { return recorder.get(); };
    }
    void TearDown() override
    {
        window.reset();  // before the recorder the window may still call
        MainWindowTest::TearDown();
    }

    // A photo taken on 6 May 2004 (Width x Height pixels) under Parent, with the given values.
    TPhotoNode* AddPhoto(const QString& name, const QString& values, TPhotoNode* parent = nullptr, QSize size = {64, 48})
    {
        // The file is written with its date before the node is added, so that the project finds a
        // real picture at the path.
        const QString path = TempPath(name);
        PhotoMetadata metadata;
        metadata.exif = {{"Exif.Photo.DateTimeOriginal", "2004:05:06 10:00:00"}};
        WritePhoto(path, MakeJpeg(QuadrantImage(size.width(), size.height())), metadata);
        TPhotoNode* node = window->Project().AddPhotoNode(path, parent ? parent : Root(), TAttachMode::AddChildLast);
        node->Data.Values = Lines(values);
        TProject::ClearCaptions(node);  // computed with the default values on insertion
        return node;
    }
    TPhotoNode* AddFolder(const QString& name, const QString& values, TPhotoNode* parent = nullptr)
    {
        TPhotoNode* node = window->Project().AddFolderNode(name, parent ? parent : Root(), TAttachMode::AddChildLast);
        node->Data.Values = Lines(values);
        TProject::ClearCaptions(node);  // computed with the default values on insertion
        return node;
    }

    // Selects Nodes with the first one focused, as a click and shift-clicks would, and waits
    // until the form has them.
    void Select(const QList<TPhotoNode*>& nodes)
    {
        // Counted before the selection changes, so that the wait below ends on a new hand-over and
        // not on an earlier one.
        const qsizetype before = recorder->SetNodeValuesCalls.size();
        QItemSelectionModel* selection = Tree()->selectionModel();
        // Moves the focus and drops the old selection in one step; the nodes after the first are
        // then added without moving the focus.
        selection->setCurrentIndex(IndexOf(nodes.first()), QItemSelectionModel::ClearAndSelect);
        for (TPhotoNode* node : nodes.mid(1))
            selection->select(IndexOf(node), QItemSelectionModel::Select);
        // The form is filled some time after the selection changes, hence the wait. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->SetNodeValuesCalls.size() > before; }, 30000));
    }

    template <class T>
    T* Form(const char* name) const
    {
        T* child = window->CurrentPlugin()->GetValueForm()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Picks the entry of a mask combo box as the user would.
    void Pick(const char* combo, const QString& text)
    {
        auto* box = Form<QComboBox>(combo);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    TPreviewImage* Preview() const { return window->findChild<TPreviewImage*>(QStringLiteral("ImgPreview")); }
    QWidget* Buttons() const { return window->findChild<QWidget*>(QStringLiteral("PnlButtonsPost")); }
    QString Caption(TPhotoNode* node) const { return IndexOf(node).data().toString(); }
    static QString OwnName(const TPhotoNode* node) { return QFileInfo(node->Data.FileName).fileName(); }
};

TEST_F(PhotoPanelTest, SelectionHandsTheMergedValuesWithChildrenAndAncestors)
{
    TPhotoNode* folder = AddFolder(QStringLiteral("Voyage"), QStringLiteral("TypeFormula=F|Formula=") + EventMask);
    TPhotoNode* a = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=D|VAR1=x|Only=1"), folder);
    TPhotoNode* b = AddPhoto(QStringLiteral("b.jpg"), QStringLiteral("TypeFormula=D|VAR1=y"), folder);
    Select({b, a});  // the first in tree order speaks for the selection, not the focused one
    const TRecordingPlugin::TSetNodeValuesCall& call = recorder->SetNodeValuesCalls.last();
    EXPECT_EQ(call.FilePath, a->Data.FileName);
    EXPECT_FALSE(call.IsFolder);
    EXPECT_EQ(call.Values, (QStringList{"TypeFormula=D", "VAR1=" + ValuesList::DifferingMarker, "Only=1"}));
    EXPECT_TRUE(call.ChildrenXml.isEmpty());
    // The enclosing folders, nearest first.
    EXPECT_LT(call.AncestorsXml.indexOf(QStringLiteral("File=\"Voyage\"")), call.AncestorsXml.indexOf(QStringLiteral("<Properties"), 10));
    EXPECT_TRUE(call.AncestorsXml.contains(QStringLiteral("Formula=\"&#xC9;v&#xE9;nement et date\"")))  // the writer's escapes
        << call.AncestorsXml.toStdString();

    Select({folder});
    EXPECT_TRUE(recorder->SetNodeValuesCalls.last().IsFolder);
    EXPECT_TRUE(recorder->SetNodeValuesCalls.last().ChildrenXml.contains(QStringLiteral("a.jpg")));
}

TEST_F(PhotoPanelTest, ValiderAsksEachNodeOnceAndKeepsAnEmptiedValueLast)
{
    const QString values = QStringLiteral("TypeFormula=F|Formula=") + EventMask + QStringLiteral("|VAR1=Noel");
    QList<TPhotoNode*> photos;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        photos << AddPhoto(QLatin1String(name), values);
    // The mask joins VAR1 and the day taken with an underscore and keeps the extension.
    EXPECT_EQ(Caption(photos[1]), QStringLiteral("b.jpg -> Noel_2004-05-06.jpg"));
    Select(photos);
    QTRY_VERIFY_WITH_TIMEOUT(!Preview()->Image().isNull(), 30000);  // the panel is laid out
    auto* variable = Form<QLineEdit>("VAR1");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->text(), QStringLiteral("Noel"));
    // Nothing has been edited yet, so there is nothing to apply.
    EXPECT_FALSE(Act().ActApplyPhotoValue->isEnabled());
    variable->selectAll();
    // A real key press, so that the form sees the edit as the user's own and reports a change.
    QTest::keyClick(variable, Qt::Key_Backspace);
    // The form's change locks the tree until "Valider" or "Annuler".
    EXPECT_FALSE(Tree()->isEnabled());
    EXPECT_TRUE(Buttons()->isVisible());
    for (int round = 0; round < 3; ++round)  // the splitter lays the shown panel out
        QCoreApplication::sendPostedEvents();
    EXPECT_GT(Buttons()->width(), 0);  // not squeezed away beside the values form
    ASSERT_TRUE(Act().ActApplyPhotoValue->isEnabled());

    Trigger(Act().ActApplyPhotoValue);
    QStringList paths;
    for (TPhotoNode* node : photos)
        paths << node->Data.FileName;
    // Comparing the whole list proves that each photo was asked exactly once and in tree order.
    EXPECT_EQ(recorder->GetNodeValuesPaths, paths);
    for (TPhotoNode* node : photos) {
        const QStringList lines = ValuesList::FromText(node->Data.Values);
        // The emptied variable stays as an entry without a value, moved to the end, instead of
        // vanishing from the text.
        EXPECT_EQ(lines.last(), QStringLiteral("VAR1=")) << node->Data.Values.toStdString();
        EXPECT_EQ(ValuesList::Value(lines, QStringLiteral("Formula")), EventMask);
    }
    EXPECT_TRUE(Tree()->isEnabled());
    EXPECT_FALSE(Buttons()->isVisible());
    // The tree's captions follow the new values.
    EXPECT_EQ(Caption(photos[1]), QStringLiteral("b.jpg -> _2004-05-06.jpg"));
}

// A value that differs across the selection: retyping it asks once whether every selected file
// takes it; Yes applies it to all of them at "Valider" and unlocks the tree, No leaves the
// nodes as they were and asks again at the next change.
TEST_F(PhotoPanelTest, ADifferingValueRetypedGoesToEverySelectedNodeOnceConfirmed)
{
    QList<TPhotoNode*> photos;
    for (const char* place : {"Rome", "Oslo", "Lima"})
        photos << AddPhoto(QLatin1String(place) + QStringLiteral(".jpg"),
                           QStringLiteral("TypeFormula=F|Formula=") + EventMask + QStringLiteral("|VAR1=") + QLatin1String(place));
    Select(photos);
    auto* variable = Form<QLineEdit>("VAR1");
    ASSERT_NE(variable, nullptr);
    const QString question = QStringLiteral("Tous les fichiers sélectionnés auront cette nouvelle valeur");

    dialogs.Answers = {mrNo};
    variable->setFocus();
    variable->selectAll();
    QTest::keyClicks(variable, QStringLiteral("X"));
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{question});
    Trigger(Act().ActCancelPhotoValue);
    for (TPhotoNode* node : photos)
        EXPECT_NE(ValuesList::Value(ValuesList::FromText(node->Data.Values), QStringLiteral("VAR1")), QStringLiteral("X"));

    dialogs.Asked.clear();
    dialogs.Answers = {mrYes};
    variable = Form<QLineEdit>("VAR1");
    variable->setFocus();
    variable->selectAll();
    QTest::keyClicks(variable, QStringLiteral("Noel"));
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{question}) << "asked once, at the first key";
    ASSERT_FALSE(Tree()->isEnabled());
    Trigger(Act().ActApplyPhotoValue);
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{question}) << "Valider asks nothing more";
    for (TPhotoNode* node : photos)
        EXPECT_EQ(ValuesList::Value(ValuesList::FromText(node->Data.Values), QStringLiteral("VAR1")), QStringLiteral("Noel"))
            << node->Data.FileName.toStdString();
    EXPECT_TRUE(Tree()->isEnabled());
    EXPECT_FALSE(Buttons()->isVisible());
}

TEST_F(PhotoPanelTest, ADifferingMaskChosenGoesToEverySelectedNodeOnceConfirmed)
{
    QList<TPhotoNode*> photos;
    photos << AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=F|Formula=") + EventMask);
    photos << AddPhoto(QStringLiteral("b.jpg"), QStringLiteral("TypeFormula=F|Formula=Date de prise de vue"));
    Select(photos);
    dialogs.Answers = {mrYes};
    Pick("CmbFormula", QStringLiteral("Date et compteur"));
    EXPECT_EQ(dialogs.AskedTexts().size(), 1);
    Trigger(Act().ActApplyPhotoValue);
    EXPECT_EQ(dialogs.AskedTexts().size(), 1);
    for (TPhotoNode* node : photos)
        EXPECT_EQ(ValuesList::Value(ValuesList::FromText(node->Data.Values), QStringLiteral("Formula")), QStringLiteral("Date et compteur"));
    EXPECT_TRUE(Tree()->isEnabled());
}

TEST_F(PhotoPanelTest, ValiderRefreshesCaptionsAndAnnulerBringsTheStoredValuesBack)
{
    TPhotoNode* photo = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=D|Formula="));
    EXPECT_EQ(Caption(photo), QStringLiteral("a.jpg"));
    Select({photo});
    Pick("CmbFormula", EventMask);
    ASSERT_FALSE(Tree()->isEnabled());
    // Picking a mask changed only the form. Cancelling fills it again from the node, whose stored
    // text was never touched, and unlocks the tree.
    Trigger(Act().ActCancelPhotoValue);
    EXPECT_TRUE(Tree()->isEnabled());
    EXPECT_FALSE(Buttons()->isVisible());
    EXPECT_EQ(Form<QComboBox>("CmbFormula")->currentText(), QStringLiteral("(Défaut)"));
    EXPECT_EQ(photo->Data.Values, Lines(QStringLiteral("TypeFormula=D|Formula=")));

    Pick("CmbFormula", EventMask);
    Trigger(Act().ActApplyPhotoValue);
    // Picking a named mask also switches the type from D, the default entry, to F.
    EXPECT_EQ(ValuesList::Value(ValuesList::FromText(photo->Data.Values), QStringLiteral("TypeFormula")), QStringLiteral("F"));
    // The test never sets a VAR1, so "Vacances" is supplied along with the mask.
    EXPECT_EQ(Caption(photo), QStringLiteral("a.jpg -> Vacances_2004-05-06.jpg"));
}

TEST_F(PhotoPanelTest, AFailingNodeKeepsTheNodesDoneAndTheTreeLocked)
{
    QList<TPhotoNode*> photos;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        photos << AddPhoto(QLatin1String(name), QStringLiteral("TypeFormula=D|Formula="));
    Select(photos);
    Pick("CmbFormula", EventMask);
    // The second of three photos fails, so that one node lies before the failure and one after it.
    recorder->RefuseValuesOf = photos[1]->Data.FileName;
    // Answers the error box that the refusal brings up.
    dialogs.Answers.push_back(mrOk);
    Trigger(Act().ActApplyPhotoValue);
    EXPECT_EQ(dialogs.AskedTexts(), QStringList{QStringLiteral("valeurs illisibles")});
    // The first photo was written before the failure and is not rolled back; the third, checked
    // below, was never reached.
    EXPECT_EQ(ValuesList::Value(ValuesList::FromText(photos[0]->Data.Values), QStringLiteral("Formula")), EventMask);
    EXPECT_EQ(photos[2]->Data.Values, Lines(QStringLiteral("TypeFormula=D|Formula=")));
    EXPECT_FALSE(Tree()->isEnabled());  // "Valider" or "Annuler" again
    EXPECT_TRUE(Act().ActApplyPhotoValue->isEnabled());
}

TEST_F(PhotoPanelTest, PreviewReloadsWhenTheFocusMovesOrOnAClickOnly)
{
    TPhotoNode* a = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=D"));
    TPhotoNode* b = AddPhoto(QStringLiteral("b.jpg"), QStringLiteral("TypeFormula=D"));
    Select({a});
    EXPECT_EQ(recorder->PreviewPaths, QStringList{a->Data.FileName});
    QTRY_VERIFY_WITH_TIMEOUT(!Preview()->Image().isNull(), 30000);
    // Select waits for a new hand-over of values, so the form is refilled both times here while
    // the preview is not asked for again.
    Select({a, b});  // the selection grows, the focus stays
    Select({a});     // the same node again
    EXPECT_EQ(recorder->PreviewPaths, QStringList{a->Data.FileName});
    QTest::mouseClick(Preview(), Qt::LeftButton);
    // A click asks for the same picture a second time although the focus has not moved.
    EXPECT_EQ(recorder->PreviewPaths, (QStringList{a->Data.FileName, a->Data.FileName}));
    Select({b});
    EXPECT_EQ(recorder->PreviewPaths.last(), b->Data.FileName);
}

TEST_F(PhotoPanelTest, PreviewShowsTurnedPicturesAndEmptiesForWhatIsNoPicture)
{
    TPhotoNode* photo = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=D"), nullptr, {64, 32});
    // Set before the node is selected, so the first preview already uses it: 64 x 32 pixels become
    // 32 x 64 after the quarter turn.
    photo->Data.Rotate = RotateRight;
    // The bytes on disk are kept to show that turning the preview leaves the file alone.
    const QByteArray before = ReadTestFile(photo->Data.FileName);
    Select({photo});
    QTRY_VERIFY_WITH_TIMEOUT(!Preview()->Image().isNull(), 30000);
    EXPECT_GT(Preview()->Image().height(), Preview()->Image().width());  // turned in memory only
    EXPECT_EQ(ReadTestFile(photo->Data.FileName), before);

    TPhotoNode* notes = AddPhoto(QStringLiteral("notes.jpg"), QStringLiteral("TypeFormula=D"));
    // The node is created from a real picture and only then pointed at a text file.
    notes->Data.FileName = TempPath(QStringLiteral("notes.txt"));
    WriteTestFile(notes->Data.FileName, "text");
    Select({notes});
    // The turned photo was still showing, so an empty image proves that the preview was cleared
    // and not merely left unset.
    QTRY_VERIFY_WITH_TIMEOUT(Preview()->Image().isNull(), 30000);
}

TEST_F(PhotoPanelTest, PreviewShowsPhonesAndCamerasFiles)
{
    const QString heic = TempPath(QStringLiteral("IMG_0001.HEIC")), clip = TempPath(QStringLiteral("IMG_0002.MOV"));
    WriteHeif(heic, {}, {96, 48});
    WriteVideo(clip, QDateTime(), {96, 48});
    for (const QString& path : {heic, clip}) {
        TPhotoNode* node = AddPhoto(QStringLiteral("stand-in.jpg"), QStringLiteral("TypeFormula=D"));
        node->Data.FileName = path;
        Select({node});
        // Until it loads the preview may still show the one before (4:3 or none).
        const auto shown = [&] {
            const QImage& image = Preview()->Image();
            return !image.isNull() && image.width() == 2 * image.height();
        };
        // QTRY_VERIFY's failure would only end the test, unseen by gtest.
        EXPECT_TRUE(QTest::qWaitFor(shown, 30000)) << qPrintable(path);
        Select({AddPhoto(QStringLiteral("between.jpg"), QStringLiteral("TypeFormula=D"))});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(); }, 30000)) << qPrintable(path);
    }
}

TEST_F(PhotoPanelTest, DefaultEntryShowsTheEnclosingFoldersMaskAndNoneKeepsTheName)
{
    TPhotoNode* folder = AddFolder(QStringLiteral("Voyage"), QStringLiteral("TypeFormula=F|Formula=Date de prise de vue"));
    TPhotoNode* byDefault = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=D|Formula="), folder);
    TPhotoNode* none = AddPhoto(QStringLiteral("b.jpg"), QStringLiteral("TypeFormula=N|Formula=(Aucun)"), folder);
    Select({byDefault});
    EXPECT_EQ(Form<QComboBox>("CmbFormula")->currentText(), QStringLiteral("(Défaut)"));
    // The photo has no mask of its own and takes the folder's: 6 May 2004, 10:00:00 gives
    // 20040506_100000.
    EXPECT_EQ(Form<QLineEdit>("EdtResult")->text(), QStringLiteral("20040506_100000.jpg"));
    Select({none});
    EXPECT_EQ(Form<QComboBox>("CmbFormula")->currentText(), QStringLiteral("(Aucun)"));
    // Type N also shuts out the folder's mask, so the file name stays as it is.
    EXPECT_EQ(Form<QLineEdit>("EdtResult")->text(), QStringLiteral("b.jpg"));
}

// A folder's mask set through the panel, with its variable's default: its photos on "(Défaut)"
// take the folder's value, a photo with its own value keeps it, and the panel's result and the
// tree's caption say the same of each photo, also once the folder's value changed. On
// "(Défaut)" the panel shows the inherited variable: a value typed there is the photo's own,
// the folder's value given back makes it follow the folder again.
TEST_F(PhotoPanelTest, PhotosTakingTheFoldersMaskTakeItsVariablesInThePanelAndTheTree)
{
    TPhotoNode* folder = AddFolder(QStringLiteral("Voyage"), QStringLiteral("TypeFormula=D"));
    TPhotoNode* plain = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=D"), folder);
    TPhotoNode* own = AddPhoto(QStringLiteral("b.jpg"), QStringLiteral("TypeFormula=D|VAR1=Plage"), folder);
    Select({folder});
    Pick("CmbFormula", EventMask);
    auto* variable = Form<QLineEdit>("VAR1");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->text(), QStringLiteral("Vacances"));  // the mask's default value
    Trigger(Act().ActApplyPhotoValue);
    ASSERT_TRUE(Tree()->isEnabled());

    const auto agree = [&](TPhotoNode* photo, const QString& expected) {
        if (Tree()->currentIndex() != IndexOf(photo))
            Select({photo});
        EXPECT_EQ(Form<QComboBox>("CmbFormula")->currentText(), QStringLiteral("(Défaut)"));
        const QString result = Form<QLineEdit>("EdtResult")->text();
        EXPECT_EQ(result, expected);
        EXPECT_EQ(Caption(photo), OwnName(photo) + QStringLiteral(" -> ") + result);
    };
    agree(plain, QStringLiteral("Vacances_2004-05-06.jpg"));
    agree(own, QStringLiteral("Plage_2004-05-06.jpg"));
    const auto retype = [&](TPhotoNode* photo, const QString& text) {
        if (Tree()->currentIndex() != IndexOf(photo))
            Select({photo});
        auto* edit = Form<QLineEdit>("VAR1");
        ASSERT_NE(edit, nullptr) << "the inherited mask's variable is shown";
        edit->selectAll();
        QTest::keyClicks(edit, text);
        Trigger(Act().ActApplyPhotoValue);
        ASSERT_TRUE(Tree()->isEnabled());
    };
    ASSERT_NE(Form<QLineEdit>("VAR1"), nullptr);  // own, the photo shown last
    EXPECT_EQ(Form<QLineEdit>("VAR1")->text(), QStringLiteral("Plage"));
    retype(plain, QStringLiteral("Porto"));
    agree(plain, QStringLiteral("Porto_2004-05-06.jpg"));
    retype(own, QStringLiteral("Vacances"));
    EXPECT_EQ(ValuesList::Value(ValuesList::FromText(own->Data.Values), QStringLiteral("VAR1")), QString())
        << "the folder's value is none of the photo's own";

    Select({folder});
    variable = Form<QLineEdit>("VAR1");
    ASSERT_NE(variable, nullptr);
    variable->selectAll();
    QTest::keyClicks(variable, QStringLiteral("Noel"));
    Trigger(Act().ActApplyPhotoValue);
    agree(plain, QStringLiteral("Porto_2004-05-06.jpg"));
    agree(own, QStringLiteral("Noel_2004-05-06.jpg"));
}

// Masks the user saved (in the user's data folder) before the window opened: listed first,
// the shipped ones after them, and one of a shipped mask's name names the photos in its place.
class UserMasksPanelTest : public PhotoPanelTest {
protected:
    void SetUp() override
    {
        const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                             QStringLiteral("/Plugins/REN/Templates");
        for (const auto& [name, formula] : {std::pair{EventMask, QStringLiteral("\"mien_\"+F")},
                                            std::pair{QStringLiteral("Mien"), QStringLiteral("\"m_\"+F")}}) {
            QDir().mkpath(user);
            WriteTestFile(user + QLatin1Char('/') + name + QStringLiteral(".xml"),
                          QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Formula FileType=\"MarrowbyTools-Rename-"
                                         "Template\"><Name>%1</Name><Formula>%2</Formula></Formula>\r\n")
                              .arg(name, formula.toHtmlEscaped())
                              .toUtf8());
        }
        // Masks are listed as the user's language sorts names: a French user's, whatever the machine's.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        PhotoPanelTest::SetUp();
    }
    void TearDown() override
    {
        PhotoPanelTest::TearDown();
        QLocale::setDefault(QLocale::system());
    }
};

TEST_F(UserMasksPanelTest, UserMasksComeFirstAndHideTheShippedMaskOfTheirName)
{
    TPhotoNode* photo = AddPhoto(QStringLiteral("a.jpg"), QStringLiteral("TypeFormula=F|Formula=") + EventMask);
    Select({photo});
    auto* combo = Form<QComboBox>("CmbFormula");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    ASSERT_GE(items.size(), 5);
    EXPECT_EQ(items.mid(0, 4), (QStringList{"(Défaut)", "(Aucun)", EventMask, "Mien"}));
    EXPECT_EQ(items.count(EventMask), 1) << "the shipped mask of that name is hidden";
    EXPECT_TRUE(items.contains(QStringLiteral("Date de prise de vue"))) << "the other shipped masks follow";
    EXPECT_EQ(Form<QLineEdit>("EdtResult")->text(), QStringLiteral("mien_a.jpg"));
    EXPECT_EQ(Caption(photo), QStringLiteral("a.jpg -> mien_a.jpg"));
}

TEST_F(PhotoPanelTest, FolderPagesPreviewOnTheSamplePhotoWithTheirOwnVariables)
{
    // No photo inside: the photo page previews on the sample photo (taken 21 June 2024); the
    // folder page's VARDIR1 is the formula's VAR1.
    TPhotoNode* folder = AddFolder(QStringLiteral("Vide"), QStringLiteral("TypeFormula=F|Formula=") + EventMask +
                                                              QStringLiteral("|TypeFormulaDir=F|FormulaDir=Libre") +
                                                              QStringLiteral("|VAR1=Photo|VARDIR1=Dossier"));
    Select({folder});
    // VAR1 "Photo" is followed by the sample photo's date; VARDIR1 plays no part on this page.
    EXPECT_EQ(Form<QLineEdit>("EdtResult")->text(), QStringLiteral("Photo_2024-06-21.jpg"));
    // This mask gives the variable alone, without a date.
    EXPECT_EQ(Form<QLineEdit>("EdtResultDir")->text(), QStringLiteral("Dossier"));
}

TEST_F(PhotoPanelTest, NodeSavedInEnglishSelectsTheFixedEntriesInFrench)
{
    TPhotoNode* folder = AddFolder(QStringLiteral("Voyage"),
                                   QStringLiteral("TypeFormula=D|Formula=(Default)|TypeFormulaDir=N|FormulaDir=(None)"));
    Select({folder});
    // The entry is chosen by its meaning and not by its stored text: D with "(Default)" selects
    // "(Défaut)", and N with "(None)" selects "(Aucun)". The fixture sets no language folder, so
    // the built-in French texts apply.
    EXPECT_EQ(Form<QComboBox>("CmbFormula")->currentText(), QStringLiteral("(Défaut)"));
    EXPECT_EQ(Form<QComboBox>("CmbFormulaDir")->currentText(), QStringLiteral("(Aucun)"));
}

TEST_F(PhotoPanelTest, CaptionsAreEditedInPlaceWhereThePluginAllows)
{
    TPhotoNode* folder = AddFolder(QStringLiteral("Voyage"), QStringLiteral("TypeFormulaDir=D"));
    Tree()->setFocus();
    Select({Root()});
    QTest::keyClick(Tree(), Qt::Key_F2);
    EXPECT_EQ(Tree()->findChild<QLineEdit*>(QStringLiteral("EdtCaption")), nullptr);  // the plug-in keeps its root

    Select({folder});
    // Taken after the folder's own hand-over, so that a higher count later can only come from the
    // rename.
    const qsizetype handed = recorder->SetNodeValuesCalls.size();
    QTest::keyClick(Tree(), Qt::Key_F2);
    auto* editor = Tree()->findChild<QLineEdit*>(QStringLiteral("EdtCaption"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Voyage"));
    editor->setText(QStringLiteral("Vacances"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The new name may reach the node after the key press has returned, so the test polls for it.
    QTRY_COMPARE_WITH_TIMEOUT(folder->Data.FileName, QStringLiteral("Vacances"), 30000);
    EXPECT_GT(recorder->SetNodeValuesCalls.size(), handed);  // the form follows the new name
    // The folder has no mask in force, so its caption is the bare name without an arrow.
    EXPECT_EQ(Caption(folder), QStringLiteral("Vacances"));
}

TEST_F(PhotoPanelTest, LiveNamesFollowTheCamerasClockCorrectionAsTheRunWill)
{
    // Between runs the tree's caption and the panel's result name a photo by its camera's
    // corrected clock, as the run does; the correction is set through the clock dialog.
    const QString path = TempPath(QStringLiteral("clock.jpg"));
    PhotoMetadata metadata;
    metadata.exif = {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "EOS"},
                     {"Exif.Photo.DateTimeOriginal", "2021:05:06 12:00:00"}};
    WritePhoto(path, MakeJpeg(QuadrantImage(8, 8)), metadata);
    TPhotoNode* photo = window->Project().AddPhotoNode(path, Root(), TAttachMode::AddChildLast);
    photo->Data.Values = Lines(QStringLiteral("TypeFormula=F|Formula=Date de prise de vue"));
    TProject::ClearCaptions(photo);
    Select({photo});
    EXPECT_EQ(Caption(photo), QStringLiteral("clock.jpg -> 20210506_120000.jpg"));
    EXPECT_EQ(Form<QLineEdit>("EdtResult")->text(), QStringLiteral("20210506_120000.jpg"));

    modal.Then([](QDialog& d) {
        auto& dialog = dynamic_cast<TFrmClock&>(d);
        dialog.DtpSync->setDateTime(QDateTime(QDate(2021, 5, 6), QTime(13, 0, 5)));
        dialog.BtnSync->click();
        dialog.accept();
        return dialog.result();
    });
    Act().ActClockCorrections->trigger();
    EXPECT_EQ(Caption(photo), QStringLiteral("clock.jpg -> 20210506_130005.jpg"));
    EXPECT_EQ(Form<QLineEdit>("EdtResult")->text(), QStringLiteral("20210506_130005.jpg"));
}

} // namespace
