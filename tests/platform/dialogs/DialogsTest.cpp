#include "platform/dialogs/Dialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Answers every question with one result and every file dialog with one name.
class TFixedDialogs : public IDialogs {
public:
    TFixedDialogs(TModalResult answer, const char* name) : Answer(answer), Name(QString::fromLatin1(name)) {}
    TModalResult Answer;
    QString Name;
    QStringList Asked;

    TModalResult MessageDlg(const QString& text, TMsgDlgType, int) override
    {
        Asked << text;
        return Answer;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return Name; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return Name;
    }
    QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return Name; }
};

class DialogsSeamTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetDialogs(nullptr);
        SetRealDialogs(nullptr);
    }
};

// Window-free code asks through the seam before any window exists: nothing may wait for an
// answer nobody can give.
TEST_F(DialogsSeamTest, WithoutRealDialogsEveryQuestionIsClosedWithoutAChoice)
{
    EXPECT_EQ(Dialogs().MessageDlg("Remplacer ?", TMsgDlgType::Confirmation, mbYes | mbNo), mrNone);
    EXPECT_EQ(Dialogs().OpenFileName(nullptr, "Ouvrir", "/tmp", "*.mrn"), QString());
    EXPECT_EQ(Dialogs().SaveFileName(nullptr, "Enregistrer", "/tmp", "*.mrn", "mrn"), QString());
    EXPECT_EQ(Dialogs().ExistingDirectory(nullptr, "Dossier", "/tmp"), QString());
}

TEST_F(DialogsSeamTest, AScriptAnswersOverTheRealDialogsUntilItIsRemoved)
{
    TFixedDialogs real(mrYes, "/real"), script(mrNo, "/script");
    SetRealDialogs(&real);
    EXPECT_EQ(Dialogs().MessageDlg("un", TMsgDlgType::Confirmation, mbYes | mbNo), mrYes);

    SetDialogs(&script);
    EXPECT_EQ(Dialogs().MessageDlg("deux", TMsgDlgType::Confirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(Dialogs().ExistingDirectory(nullptr, "Dossier", "/tmp"), "/script");

    SetDialogs(nullptr);
    EXPECT_EQ(Dialogs().OpenFileName(nullptr, "Ouvrir", "/tmp", "*.mrn"), "/real");
    EXPECT_EQ(real.Asked, QStringList{"un"});
    EXPECT_EQ(script.Asked, QStringList{"deux"});
}

// A list asked of dialogs without a box of their own for it (a script, the console) is one
// text, the summary first.
TEST_F(DialogsSeamTest, AListIsAskedAsOneTextWhereTheDialogsHaveNoListBox)
{
    TFixedDialogs script(mrOk, "");
    SetDialogs(&script);
    EXPECT_EQ(Dialogs().ListDlg("Résumé", {"un", "deux"}, TMsgDlgType::Warning, mbOK), mrOk);
    EXPECT_EQ(script.Asked, QStringList{"Résumé\nun\ndeux"});
}

} // namespace
