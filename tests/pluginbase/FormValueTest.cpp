/*
 * Loads "Name=Value" lines into a form's controls, reads them back, and checks what counts as a
 * change. A mapping ties each name to a control and property; SetValues writes along it and
 * GetValues reads along it. Edits go through ValueChanged, which may ask the scripted dialogs for
 * consent and reports to the recording host. The plug-in must be initialised with that host and
 * given to the form before values are loaded.
 */
#include "pluginbase/FormValue.h"
#include "pluginbase/PluginMarrowbyModele.h"
#include "platform/values/ValuesList.h"
#include "tests/pluginbase/PluginTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A values form with one control of each common kind.
class TTestForm : public TFormValue {
public:
    // These initialisers run before the constructor body, so each control exists and has its
    // object name by the time the mapping refers to it.
    QCheckBox* ChkActive = Named(new QCheckBox(this), "ChkActive");
    QGroupBox* GrpKind = Named(new QGroupBox(this), "GrpKind");
    QLineEdit* EdtName = Named(new QLineEdit(this), "EdtName");
    QComboBox* CmbMode = Named(new QComboBox(this), "CmbMode");
    QSpinBox* SpnCount = Named(new QSpinBox(this), "SpnCount");
    QDoubleSpinBox* SpnRatio = Named(new QDoubleSpinBox(this), "SpnRatio");
    // The object name has an underscore that the member name lacks; the mapping goes by the object
    // name.
    QLineEdit* EdtBad = Named(new QLineEdit(this), "Edt_Bad");

    TTestForm()
    {
        // Creation order gives the index used by Kind: A is 0, B is 1, C is 2.
        new QRadioButton(QStringLiteral("A"), GrpKind);
        new QRadioButton(QStringLiteral("B"), GrpKind);
        new QRadioButton(QStringLiteral("C"), GrpKind);
        CmbMode->addItems({QStringLiteral("Fast"), QStringLiteral("Slow=careful")});
        // A QSpinBox starts with the range 0 to 99, which would clamp the -12 used below to 0.
        SpnCount->setRange(-100, 100);
        // The default of two decimals would round 0.125.
        SpnRatio->setDecimals(3);
        // GetValues follows the order of these lines. The last two cannot be used: one control
        // name has an underscore, the other matches no control.
        MutableMapping() = {QStringLiteral("Active=ChkActive.Checked"), QStringLiteral("Kind=GrpKind.ItemIndex"),
                            QStringLiteral("Name=EdtName.Text"),      QStringLiteral("Mode=CmbMode.Text"),
                            QStringLiteral("Count=SpnCount.Value"),   QStringLiteral("Ratio=SpnRatio.Value"),
                            QStringLiteral("Bad=Edt_Bad.Text"),       QStringLiteral("Ghost=NoSuchControl.Text")};
        // The tests rely on the signals of these four controls to reach the change handling. The
        // casts give the braced list a single element type, without which it would not compile.
        for (QWidget* w : {static_cast<QWidget*>(ChkActive), static_cast<QWidget*>(GrpKind),
                           static_cast<QWidget*>(EdtName), static_cast<QWidget*>(SpnCount)})
            WatchControl(w);
    }

    void FillDefaults(QStringList& values, bool isFolder, const QString& filePath) override
    {
        values << QStringLiteral("Name=") + (isFolder ? QStringLiteral("folder ") : QStringLiteral("photo ")) + filePath
               << QStringLiteral("Count=7");
        // Checked from inside the hook: the form is already loading while defaults are collected,
        // so showing them is not taken for an edit.
        EXPECT_TRUE(IsLoading());
    }

private:
    template <typename T>
    static T* Named(T* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
};

class TFormPlugin : public TPluginMarrowbyModele {
public:
    TFormPlugin() : TPluginMarrowbyModele(QStringLiteral("FormPlugin")) {}
    QString GetPluginName() override { return {}; }
    QString GetFileExtension() override { return {}; }
    QString GetProjectTypeName() override { return {}; }
};

// Members are destroyed in reverse order, so the form goes before the plug-in and host it reports
// to. Constructing dialogs installs it as the current dialogs, and its destructor removes it.
class FormValueTest : public ::testing::Test {
protected:
    TRecordingHost host;
    TFormPlugin plugin;
    TTestForm form;
    TScriptedDialogs dialogs;

    FormValueTest()
    {
        plugin.Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
        form.SetPlugin(&plugin);
        form.SetRegionalSettings(RegionalSettings::French());
    }
};

// Stands for a value that is not the same in all selected files.
const QString Marker = ValuesList::DifferingMarker;

} // namespace

TEST_F(FormValueTest, ValuesRoundTripInMappingOrder)
{
    // The lines are deliberately out of mapping order, and the path has spaces around it that must
    // be trimmed. The result below comes back in mapping order, without Bad or Ghost.
    form.SetValues(QStringLiteral("  /photos/a.jpg "),
                   {"Count=-12", "Mode=Slow=careful", "Name=Été 2024", "Kind=2", "Active=True", "Ratio=1.25"});
    EXPECT_EQ(form.FilePath(), "/photos/a.jpg");
    EXPECT_TRUE(form.ChkActive->isChecked());
    EXPECT_EQ(form.CmbMode->currentIndex(), 1) << "the value is everything after the first \"=\"";
    EXPECT_DOUBLE_EQ(form.SpnRatio->value(), 1.25) << "\".\" reads back under French settings";
    EXPECT_EQ(form.GetValues(), (QStringList{"Active=True", "Kind=2", "Name=Été 2024", "Mode=Slow=careful",
                                             "Count=-12", "Ratio=1.25"}));
    EXPECT_EQ(host.Messages.size(), 0) << "loading is not a change";
}

TEST_F(FormValueTest, AbsentNamesEmptyTextsZeroIntegersAndKeepBooleans)
{
    form.SetValues({}, {"Active=True", "Name=x", "Count=5", "Kind=1", "Ratio=2.5", "Mode=Fast"});
    // No mapped name is present here, so each control shows what absence does to its kind after
    // the full load above: text and integer are reset, while the tick and the 2.5 stay.
    form.SetValues({}, {"Unrelated=1"});
    EXPECT_EQ(form.EdtName->text(), "");
    EXPECT_EQ(form.SpnCount->value(), 0);
    EXPECT_EQ(form.GrpKind->findChildren<QRadioButton*>().at(0)->isChecked(), true) << "ItemIndex is an integer: 0";
    EXPECT_TRUE(form.ChkActive->isChecked());
    EXPECT_DOUBLE_EQ(form.SpnRatio->value(), 2.5) << "an empty float does not convert";
    EXPECT_EQ(form.CmbMode->currentIndex(), -1) << "a combo's empty text selects nothing";
}

TEST_F(FormValueTest, FloatsAreWrittenWithADotUnderFrenchSettings)
{
    form.SpnRatio->setValue(0.125);
    EXPECT_TRUE(form.GetValues().contains("Ratio=0.125"));
    // A comma is the French decimal separator, so loading accepts both forms although writing uses
    // the dot.
    form.SetValues({}, {"Ratio=3,5"});
    EXPECT_DOUBLE_EQ(form.SpnRatio->value(), 3.5) << "the regional form is read as well";
}

TEST_F(FormValueTest, ComponentWithUnderscoreOrMissingIsNeverMapped)
{
    // Text set beforehand shows that loading leaves this control alone, and Name, last in the
    // list, shows that the unusable lines do not stop the rest.
    form.EdtBad->setText(QStringLiteral("kept"));
    form.SetValues({}, {"Bad=changed", "Ghost=x", "Name=n"});
    EXPECT_EQ(form.EdtBad->text(), "kept");
    EXPECT_EQ(form.EdtName->text(), "n");
    const QStringList values = form.GetValues();
    for (const QString& line : values) {
        EXPECT_FALSE(line.startsWith("Bad=")) << line.toStdString();
        EXPECT_FALSE(line.startsWith("Ghost=")) << line.toStdString();
    }
}

TEST_F(FormValueTest, DifferingValueIsOmittedUntilChangedAndConfirmed)
{
    // Status answers "S" for a name whose value differs, "N" for one loaded normally and "M" once
    // a change has been accepted.
    form.SetValues({}, {"Name=" + Marker, "Count=3"});
    EXPECT_EQ(form.Status("Name"), "S");
    EXPECT_EQ(form.Status("Count"), "N");
    EXPECT_EQ(form.EdtName->text(), "") << "the marker is never shown";
    // The name is left out altogether; an empty value would read as a real one.
    EXPECT_EQ(ValuesList::IndexOfName(form.GetValues(), "Name"), -1);

    // The user types, then refuses to give every file the new value.
    dialogs.Answers = {mrNo};
    // setText does not emit textEdited, so the form learns of this text only through the direct
    // ValueChanged call, which lets EAbort reach its caller.
    form.EdtName->setText(form.EdtName->text() + QStringLiteral("typed"));
    EXPECT_THROW(form.ValueChanged(form.EdtName), EAbort);
    EXPECT_EQ(dialogs.Asked, QStringList{"Tous les fichiers sélectionnés auront cette nouvelle valeur"});
    EXPECT_EQ(form.Status("Name"), "S");
    EXPECT_EQ(ValuesList::IndexOfName(form.GetValues(), "Name"), -1);

    // Through the control's own edit signal, a Yes makes the value count.
    dialogs.Answers = {mrYes};
    // Emitted by hand to imitate typing. The status is still "S" after the refusal, so the
    // question is asked a second time.
    emit form.EdtName->textEdited(QStringLiteral("typed"));
    EXPECT_EQ(form.Status("Name"), "M");
    EXPECT_EQ(ValuesList::Value(form.GetValues(), "Name"), "typed");
    EXPECT_EQ(host.Count(WM_PLUGINVALUECHANGED), 2);

    // A name that did not differ is changed without a question.
    form.SpnCount->setValue(4);
    EXPECT_EQ(form.Status("Count"), "M");
    EXPECT_EQ(dialogs.Asked.size(), 2);
}

TEST_F(FormValueTest, RefusedChangeThroughAControlEndsQuietly)
{
    form.SetValues({}, {"Active=" + Marker});
    // Called directly, ValueChanged throws EAbort on a No. Behind a signal it has to be caught
    // first, because Qt does not support exceptions passing through its signal delivery.
    dialogs.Answers = {mrNo};
    form.ChkActive->click();  // the refusal must not escape the click
    EXPECT_EQ(form.Status("Active"), "S");
    EXPECT_EQ(ValuesList::IndexOfName(form.GetValues(), "Active"), -1);
    // Kind was not marked as differing, so its change is accepted without a Yes in the queue.
    form.GrpKind->findChildren<QRadioButton*>().at(2)->click();
    EXPECT_EQ(form.Status("Kind"), "M");
    EXPECT_EQ(ValuesList::Value(form.GetValues(), "Kind"), "2");
}

TEST_F(FormValueTest, DefaultsAreShownAndReturnedWithoutCountingAsChanges)
{
    // FillDefaults supplies the lines, which are shown in the controls and returned joined by
    // CRLF, with none after the last.
    EXPECT_EQ(form.GetDefaultValues(true, QStringLiteral("/x")), "Name=folder /x\r\nCount=7");
    EXPECT_EQ(form.EdtName->text(), "folder /x");
    EXPECT_EQ(form.SpnCount->value(), 7);
    EXPECT_FALSE(form.IsLoading());
    EXPECT_EQ(host.Messages.size(), 0);
}
