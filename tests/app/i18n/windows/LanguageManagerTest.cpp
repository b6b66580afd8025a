// The language menu and the translation of the program, on a stand-in main window with a
// temporary language folder and settings.

#include "app/i18n/windows/LanguageManager.h"
#include "platform/messages/MessageRegistry.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QDir>

namespace {

// Builds a whole language file in memory. The title goes into an attribute and extra goes inside
// FrmPrincipal, both as they are, so callers must pass text already escaped for XML and extra as
// complete elements.
QByteArray LanguageFile(const QByteArray& title, const QByteArray& extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages>\n  <FrmPrincipal>\n    <LblTitle Caption=\"" + title
         + "\"/>\n" + extra + "  </FrmPrincipal>\n</Languages>\n";
}

class LanguageManagerTest : public TempDirTest {
protected:
    TMainMessages messages;
    QWidget window;
    // The window owns the label as its Qt parent. The label's text starts equal to its object
    // name, so a test that still reads "LblTitle" knows that no translation reached it.
    QLabel* title = new QLabel(QStringLiteral("LblTitle"), &window);
    QMenu menu;
    // Declared after messages, window and menu, so it is destroyed before the objects it was
    // given.
    std::unique_ptr<TLanguageManager> manager;
    TScriptedDialogs dialogs;

    void SetUp() override
    {
        // Settings outlive a single test, and a language stored by an earlier one would decide
        // which file the next Start applies.
        QSettings().clear();
        // The object names must match the element names in the language files, FrmPrincipal and
        // LblTitle, for a caption to find its control.
        window.setObjectName(QStringLiteral("FrmPrincipal"));
        title->setObjectName(QStringLiteral("LblTitle"));
    }
    QString Folder() const { return TempPath(QStringLiteral("Languages")); }
    void AddLanguage(const QString& name, const QByteArray& content) { WriteTestFile(Folder() + "/" + name + ".lng", content); }
    void Start()
    {
        // Calling Start again stands for a new start of the program: the new manager reads the
        // folder and the settings as they are now, then replaces the previous one.
        manager = std::make_unique<TLanguageManager>(messages, Folder(), TLanguageManager::THost{}, &window);
        manager->BuildLanguageMenu(&menu);
    }
    // The comparison is case-sensitive and an unknown name gives null. Tests trigger the result
    // directly, so the language's file has to be added before Start.
    TMenuItemLanguage* Entry(const QString& name) const
    {
        for (TMenuItemLanguage* e : manager->Entries())
            if (e->LanguageName == name)
                return e;
        return nullptr;
    }
    // Returns a list rather than one name, so that two entries checked at once fail the
    // comparison.
    QStringList Checked() const
    {
        QStringList names;
        for (TMenuItemLanguage* e : manager->Entries())
            if (e->isChecked())
                names << e->LanguageName;
        return names;
    }
    // The variant is invalid when nothing has been stored, which differs from a stored empty
    // string.
    static QVariant Stored() { return QSettings().value(QStringLiteral("language")); }
};

TEST_F(LanguageManagerTest, StartUpAppliesTheStoredLanguageElseEnglish)
{
    // An invalid stored value means the key is not written at all. An empty applied name means no
    // language was found, so the title keeps its built-in text.
    struct Row { const char* name; QStringList files; QVariant stored; QString applied; QString title; };
    const Row rows[] = {
        {"first start picks English", {"English", "Français"}, {}, "English", "English title"},
        {"stored name applied", {"English", "Français"}, QStringLiteral("Français"), "Français", "Titre français"},
        {"stored name differing in case falls back", {"English", "Français"}, QStringLiteral("english"), "English",
         "English title"},
        {"stored language whose file is gone", {"English"}, QStringLiteral("Deutsch"), "English", "English title"},
        {"fallback found in any case", {"ENGLISH"}, {}, "ENGLISH", "English title"},
        {"no English file: built-in texts", {"Français"}, {}, "", "LblTitle"},
        {"no language folder", {}, {}, "", "LblTitle"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one fixture, so files left by the previous row would otherwise be found
        // by this one.
        QDir(Folder()).removeRecursively();
        QSettings().clear();
        if (r.stored.isValid())
            QSettings().setValue(QStringLiteral("language"), r.stored);
        // Only names starting with a capital F get the French title. "ENGLISH" therefore gets the
        // same title as "English".
        for (const QString& name : r.files)
            AddLanguage(name, LanguageFile(name.startsWith('F') ? "Titre français" : "English title"));
        // Undoes the previous row's translation. Without it the "no English file" row would still
        // show "English title" from the row before and not the built-in text.
        title->setText(QStringLiteral("LblTitle"));
        menu.clear();
        Start();

        EXPECT_EQ(manager->CurrentLanguage(), r.applied);
        EXPECT_EQ(title->text(), r.title);
        EXPECT_EQ(Checked(), r.applied.isEmpty() ? QStringList{} : QStringList{r.applied});
        // A fallback also rewrites the setting: "english" and "Deutsch" both end up stored as
        // "English". When no language applies, the setting stays untouched.
        EXPECT_EQ(Stored(), r.applied.isEmpty() ? r.stored : QVariant(r.applied));
        EXPECT_EQ(menu.actions().size(), r.files.size());
        for (QAction* a : menu.actions())
            EXPECT_TRUE(r.files.contains(a->text())) << a->text().toStdString();
    }
}

TEST_F(LanguageManagerTest, ChoosingALanguageStoresItForTheNextStart)
{
    AddLanguage("English", LanguageFile("English title"));
    AddLanguage("Deutsch", LanguageFile("Deutscher Titel"));
    Start();
    ASSERT_EQ(manager->CurrentLanguage(), QStringLiteral("English"));

    Entry("English")->trigger();  // the current one: nothing to say
    EXPECT_TRUE(dialogs.Asked.isEmpty());

    // The answer has to be queued before the trigger, because the message box is asked for while
    // the trigger runs.
    dialogs.Answers = {mrOk};
    Entry("Deutsch")->trigger();
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_EQ(dialogs.Asked[0].Text, messages.LanguageChange);
    EXPECT_EQ(dialogs.Asked[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(dialogs.Asked[0].Buttons, int(mbOK));
    EXPECT_EQ(Stored(), QStringLiteral("Deutsch"));
    EXPECT_EQ(manager->CurrentLanguage(), QStringLiteral("Deutsch"));
    EXPECT_EQ(Checked(), QStringList{"Deutsch"});
    EXPECT_EQ(title->text(), QStringLiteral("English title"));  // until the next start
}

TEST_F(LanguageManagerTest, FileSetsMessagesItemsAndDialogCaptions)
{
    // The combo box has four items, so index 4 has no place and must be dropped, not appended. The
    // doubled backslash puts a literal \n in the file, which the message must turn into CR LF, and
    // &amp; must come back as a plain ampersand.
    AddLanguage("English", LanguageFile("English title",
                                        "    <CmbCriteria>\n      <Items>\n"
                                        "        <Item Index=\"0\" Value=\"Name\"/>\n"
                                        "        <Item Index=\"1\" Value=\"Date taken\"/>\n"
                                        "        <Item Index=\"2\" Value=\"Size\"/>\n"
                                        "        <Item Index=\"3\" Value=\"Extension\"/>\n"
                                        "        <Item Index=\"4\" Value=\"Beyond the list\"/>\n"
                                        "      </Items>\n    </CmbCriteria>\n"
                                        "    <Variables>\n"
                                        "      <Item Name=\"saveit\" Value=\"Save the file?\\nAll changes go otherwise.\"/>\n"
                                        "      <Item Name=\"MsgDlgWarning\" Value=\"Warning\"/>\n"
                                        "      <Item Name=\"MsgDlgYes\" Value=\"&amp;Yes\"/>\n"
                                        "      <Item Name=\"NoSuchKey\" Value=\"ignored\"/>\n"
                                        "    </Variables>\n"));
    // The combo box must be a named child of the window, with its items in place, before Start
    // applies the file.
    auto* criteria = new QComboBox(&window);
    criteria->setObjectName(QStringLiteral("CmbCriteria"));
    criteria->addItems({"Nom", "Date", "Taille", "Ext"});
    Start();

    QStringList items;
    for (int i = 0; i < criteria->count(); ++i)
        items << criteria->itemText(i);
    EXPECT_EQ(items, (QStringList{"Name", "Date taken", "Size", "Extension"}));
    EXPECT_EQ(messages.Saveit, QStringLiteral("Save the file?\r\nAll changes go otherwise."));
    EXPECT_FALSE(manager->Variables().Contains(QStringLiteral("NoSuchKey")));
    const QHash<QString, QString> captions = manager->DialogCaptions();
    EXPECT_EQ(captions.size(), 13);  // titles, buttons and the long message's copy and save
    EXPECT_EQ(captions.value("MsgDlgWarning"), QStringLiteral("Warning"));
    EXPECT_EQ(captions.value("MsgDlgYes"), QStringLiteral("&Yes"));
    EXPECT_EQ(captions.value("MsgDlgNo"), QStringLiteral("&Non"));  // not named: the default stays
    EXPECT_EQ(captions.value("MsgDlgSave"), QStringLiteral("&Enregistrer…"));
}

TEST_F(LanguageManagerTest, FilesAreReadInTheEncodingTheyDeclare)
{
    // The dash and the œ tell Windows-1252 from Latin-1: bytes 96 and 9C are control codes in
    // Latin-1, so decoding the third row that way would fail.
    const QString expected = QStringLiteral("Paramètres – « œuvre »");
    struct Row { const char* name; QByteArray declaration; QByteArray bytes; };
    const Row rows[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", expected.toUtf8()},
        {"no declaration: UTF-8", "", expected.toUtf8()},
        {"Windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
         "Param\xE8tres \x96 \xAB \x9C" "uvre \xBB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QDir(Folder()).removeRecursively();
        AddLanguage("English", r.declaration + "<L><FrmPrincipal><LblTitle Caption=\"" + r.bytes + "\"/></FrmPrincipal></L>");
        // Without this reset, a row whose file was not read would pass on the text left by the row
        // before.
        title->setText(QStringLiteral("LblTitle"));
        Start();
        EXPECT_EQ(title->text(), expected);
    }
}

TEST_F(LanguageManagerTest, MalformedFileChangesNothing)
{
    // The closing tag of L is missing, yet the caption before it is complete. The unchanged title
    // shows that nothing is applied from the part read ahead of the error, although the language
    // still counts as current.
    AddLanguage("English", "<L><FrmPrincipal><LblTitle Caption=\"English\"/></FrmPrincipal>");
    Start();
    EXPECT_EQ(manager->CurrentLanguage(), QStringLiteral("English"));
    EXPECT_EQ(title->text(), QStringLiteral("LblTitle"));
}

} // namespace
