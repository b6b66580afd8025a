// Every window and form of the program and of the rename plug-in, translated by the shipped
// language files: no text left equal to a control's name, no empty caption, and every caption,
// hint, item list and message named by every file. A failure lists what is missing in the
// files' own format, with the built-in French text, ready to paste and translate.

#include "app/clock/FrmClock.h"
#include "app/i18n/windows/LanguageManager.h"
#include "app/mainwindow/FrmAbout.h"
#include "app/mainwindow/FrmPrincipal.h"
#include "app/organise/FrmClassify.h"
#include "app/organise/FrmSort.h"
#include "app/pluginhost/PluginManager.h"
#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/pluginhost/windows/FrmLogError.h"
#include "app/pluginhost/windows/FrmNewProject.h"
#include "platform/messages/MessageRegistry.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/Xml.h"
#include "app/project/Project.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QMenu>
#include <QSettings>
#include <QStackedWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <map>
#include <set>

namespace {

// Texts the code sets while the program runs (titles, versions, lists of data): the files
// cannot name them.
const std::set<QString> RunTimeTexts = {
    "FrmPrincipal.Caption", "FrmAbout.LblVersion.Caption", "FrmAbout.LblLink.Caption",
    "FrmPictureParameter.CmbFormula.Items", "FrmPictureParameter.CmbFormulaDir.Items",
    "FrmRenameNewProject.CmbFormula.Items", "FrmPrincipal.VirtualExplorerCombobox1.Items",
    "FrmRenameNewProject.CmbSubFolders.Items",
};

// One text of one control as the language files address it: the form, the control (the
// form itself for its title) and the property (Caption, Hint or Items).
struct TText {
    QString Form, Object, Property;
    QPointer<QObject> Target;
    QString Default;  // the built-in text
    QString Key() const { return Form + '.' + (Object == Form ? QString() : Object + '.') + Property; }
};

QString ItemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items.join('\n');
}

QString HintOf(const QString& toolTip, const QString& statusTip)
{
    return statusTip.isEmpty() || statusTip == toolTip ? toolTip : toolTip + '|' + statusTip;
}

// The form an object belongs to: the nearest window or embedded form above it.
QWidget* FormOf(QObject* o)
{
    for (; o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(w)
            && (w->isWindow() || w->objectName().startsWith(QLatin1String("Frm"))))
            return w;
    return nullptr;
}

// Shown when its form is: nothing up to the form hidden, pages of a tab widget excepted.
bool Shown(QWidget* w, QWidget* form)
{
    for (; w && w != form; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

// The current value of a text.
QString Current(const TText& t)
{
    QObject* o = t.Target;
    if (!o)
        return {};
    if (t.Property == QLatin1String("Items"))
        return ItemsOf(static_cast<QComboBox*>(o));
    if (auto* a = qobject_cast<QAction*>(o))
        return t.Property == QLatin1String("Hint") ? HintOf(a->toolTip(), a->statusTip()) : a->text();
    auto* w = static_cast<QWidget*>(o);
    if (t.Property == QLatin1String("Hint"))
        return HintOf(w->toolTip(), w->statusTip());
    if (auto* menu = qobject_cast<QMenu*>(w))
        return menu->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            return tabs->tabText(tabs->indexOf(w));
    return w->windowTitle();
}

// Every text of Form that a language file can set.
void CollectTexts(QWidget* form, std::vector<TText>& texts)
{
    const QString formName = form->objectName();
    const auto add = [&](QObject* o, const char* property) {
        TText t{formName, o->objectName(), QLatin1String(property), o, {}};
        t.Default = Current(t);
        if (!RunTimeTexts.count(t.Key()))
            texts.push_back(t);
    };
    if (!form->windowTitle().isEmpty())  // a form shown embedded has no title of its own
        add(form, "Caption");
    // Check boxes whose caption is the label beside them.
    std::set<QObject*> labelled;
    for (QLabel* label : form->findChildren<QLabel*>())
        labelled.insert(label->buddy());
    for (QObject* o : form->findChildren<QObject*>()) {
        // Qt's own parts of a composite control (a tab bar's scroll buttons) are not ours.
        if (o->objectName().isEmpty() || FormOf(o) != form || qobject_cast<QTabBar*>(o->parent()))
            continue;
        if (auto* action = qobject_cast<QAction*>(o)) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            add(action, "Caption");
            if (!action->statusTip().isEmpty())
                add(action, "Hint");
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            // A popup menu shows no title; a menu in a menu bar or a menu does.
            if (menu->menuAction()->isVisible() && !menu->menuAction()->associatedObjects().isEmpty())
                add(menu, "Caption");
            continue;
        }
        if (!w || !Shown(w, form))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool pictureOnly = (label && !label->pixmap().isNull()) || (button && !button->icon().isNull() && button->text().isEmpty());
        const bool captioned = (button && !labelled.count(w)) || (label && w->objectName().startsWith(QLatin1String("Lbl")))
                            || qobject_cast<QGroupBox*>(w)
                            || (qobject_cast<QToolBar*>(w) && qobject_cast<QMainWindow*>(w->parentWidget()));
        if (!pictureOnly && captioned)
            add(w, "Caption");
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()); stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            add(w, "Caption");
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable() && combo->count() > 0)
            add(w, "Items");
        if (!w->toolTip().isEmpty())
            add(w, "Hint");
    }
}

// What a language file names: for each form, every element below it with its attributes
// and its property children.
class TFileEntries {
public:
    explicit TFileEntries(const QString& path)
    {
        const auto root = Xml::LoadFile(path);
        for (int i = 0; i < root->ChildCount(); ++i)
            Collect(root->Child(i)->Name.toLower(), *root->Child(i));
    }
    bool Names(const TText& t) const
    {
        const auto it = m_named.find((t.Form + '/' + t.Object).toLower());
        return it != m_named.end() && it->second.count(t.Property.toLower());
    }
    QStringList MessageKeys(const QString& form) const
    {
        QStringList keys;
        const auto it = m_messages.find(form.toLower());
        return it == m_messages.end() ? keys : it->second;
    }

private:
    void Collect(const QString& form, const TXmlElement& e)
    {
        std::set<QString>& named = m_named[form + '/' + e.Name.toLower()];
        for (const TXmlAttribute& a : e.Attributes())
            named.insert(a.Name.toLower());
        for (int i = 0; i < e.ChildCount(); ++i) {
            const TXmlElement& child = *e.Child(i);
            named.insert(child.Name.toLower());  // a property element (Items)
            if (child.Name.compare(QLatin1String("Variables"), Qt::CaseInsensitive) == 0) {
                for (int k = 0; k < child.ChildCount(); ++k)
                    m_messages[form] << child.Child(k)->Attribute(QStringLiteral("Name"));
                continue;
            }
            Collect(form, child);
        }
    }
    std::map<QString, std::set<QString>> m_named;  // "form/element" -> attributes and children
    std::map<QString, QStringList> m_messages;     // form -> message keys of its registry
};

QString Escaped(QString text)
{
    return text.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;").replace('>', "&gt;").replace("\r\n", "\\n");
}

// The missing texts of one form as a language file writes them: one element per control.
QString LngLines(const QString& form, const std::vector<const TText*>& texts)
{
    std::vector<QString> order;
    std::map<QString, QString> attributes, items;
    for (const TText* t : texts) {
        if (!attributes.count(t->Object) && !items.count(t->Object))
            order.push_back(t->Object);
        if (t->Property == QLatin1String("Items")) {
            const QStringList lines = t->Default.split('\n');
            for (int i = 0; i < lines.size(); ++i)
                items[t->Object] += QStringLiteral("        <Item Index=\"%1\" Value=\"%2\"/>\n").arg(i).arg(Escaped(lines[i]));
        } else if (!attributes[t->Object].contains(' ' + t->Property + '=')) {
            attributes[t->Object] += QStringLiteral(" %1=\"%2\"").arg(t->Property, Escaped(t->Default));
        }
    }
    QString out;
    for (const QString& object : order) {
        if (object == form) {
            out += QStringLiteral("  <%1%2>  (attributes of the form's element)\n").arg(form, attributes[object]);
            continue;
        }
        const QString& its = items[object];
        out += its.isEmpty() ? QStringLiteral("    <%1%2/>\n").arg(object, attributes[object])
                             : QStringLiteral("    <%1%2>\n      <Items>\n%3      </Items>\n    </%1>\n").arg(object, attributes[object], its);
    }
    return out;
}

QStringList RegistryKeys(QObject* owner)
{
    QStringList keys;
    if (QObject* registry = owner->findChild<QObject*>(QStringLiteral("Variables")))
        QMetaObject::invokeMethod(registry, "Keys", Q_RETURN_ARG(QStringList, keys));
    return keys;
}

QString RegistryText(QObject* owner, const QString& key)
{
    QString text;
    if (QObject* registry = owner->findChild<QObject*>(QStringLiteral("Variables")))
        QMetaObject::invokeMethod(registry, "Text", Q_RETURN_ARG(QString, text), Q_ARG(QString, key));
    return text;
}

class LanguageCoverageTest : public TempDirTest {
protected:
    const QString languages = OutputDir() + QStringLiteral("/data/Languages");
    QWidget pluginHost;
    TPluginManager plugins;
    ITesseraPlugIn* plugin = nullptr;

    void SetUp() override
    {
        QSettings().clear();
        plugins.LoadPlugins(OutputDir(), &pluginHost);
        for (ITesseraPlugIn* p : plugins.Plugins())
            if (p->GetPluginCode() == QLatin1String("REN"))
                plugin = p;
        ASSERT_NE(plugin, nullptr) << "PlgMBTRen not found in " << OutputDir().toStdString();
    }
};

// The plug-in's messages come from its own data folder (the program's, not this test's):
// FrmRenameNewProjectTest applies a plug-in file to them.
TEST_F(LanguageCoverageTest, PluginFileTranslatesTheRenamePanel)
{
    QWidget* panel = plugin->GetValueForm();  // made at binding, before the language
    TMainMessages messages;
    QWidget window;
    window.setObjectName(QStringLiteral("FrmPrincipal"));
    TLanguageManager manager(messages, languages, {[this] { return plugin; }}, &window);
    manager.BuildLanguageMenu(nullptr);
    ASSERT_EQ(manager.CurrentLanguage(), QStringLiteral("English"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("LblMaskRename"))->text(), QStringLiteral("Rename mask"));
    EXPECT_EQ(manager.DialogCaptions().value(QStringLiteral("MsgDlgCancel")), QStringLiteral("Cancel"));
}

TEST_F(LanguageCoverageTest, EveryWindowIsTranslatedByEveryLanguageFile)
{
    const QStringList files = {QStringLiteral("English"), QStringLiteral("Français")};

    // Every window and form, with its built-in texts.
    TMainWindowOptions options;
    options.LanguageFolder = TempPath(QStringLiteral("NoLanguages"));
    options.PluginFolder = TempPath(QStringLiteral("NoPlugins"));
    TFrmPrincipal window(options);
    QList<QWidget*> forms = {&window,
                             new TFrmNewProject({}, &window),
                             new TFrmGenerate(window.Messages(), plugin, [] { return QString(); }, &window),
                             new TFrmLogError({}, TLogErrorButtons::CorrectOrIgnore, &window),
                             new TFrmLogError({}, TLogErrorButtons::ContinueOrAbort, &window),
                             new TFrmAbout(0, &window),
                             new TFrmSort(&window),
                             new TFrmClassify(window.Messages().HourTimeUnit, &window),
                             new TFrmClock(window.Messages(), &window),
                             plugin->GetProjectForm(),
                             plugin->GetValueForm()};
    std::vector<TText> texts;
    for (QWidget* form : forms)
        CollectTexts(form, texts);
    std::set<QString> names;
    for (QWidget* form : forms)
        for (QObject* o : form->findChildren<QObject*>())
            if (qobject_cast<QWidget*>(o) || qobject_cast<QAction*>(o))
                names.insert(o->objectName());
    names.erase(QString());
    auto* module = dynamic_cast<QObject*>(plugin);
    ASSERT_NE(module, nullptr);

    // Both registries' keys with their built-in texts.
    std::map<QString, QString> hostDefaults, pluginDefaults;
    TMainMessages messages;
    for (const auto& [key, message] : messages.Entries())
        hostDefaults[key] = *message;
    const QStringList pluginKeys = RegistryKeys(module);
    for (const QString& key : pluginKeys)
        pluginDefaults[key] = RegistryText(module, key);

    TLanguageManager manager(messages, languages, {[this] { return plugin; }}, &window);
    manager.BuildLanguageMenu(nullptr);
    const QStringList hostKeys = manager.Variables().Keys();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TMenuItemLanguage* entry = nullptr;
        for (TMenuItemLanguage* e : manager.Entries())
            if (e->LanguageName == file)
                entry = e;
        ASSERT_NE(entry, nullptr) << "no " << file.toStdString() << ".lng in " << languages.toStdString();
        manager.ApplyLanguage(entry);
        ASSERT_EQ(manager.CurrentLanguage(), file);

        // What the user reads.
        QStringList shown;
        for (const TText& t : texts) {
            const QString now = Current(t);
            if (t.Property == QLatin1String("Caption") && now.isEmpty())
                shown << t.Key() + QStringLiteral(": empty caption");
            else if (names.count(now))
                shown << t.Key() + QStringLiteral(": shows the name \"") + now + '"';
        }
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

        // What each file names: the program's forms in its file, the plug-in's in its own.
        const QString hostPath = languages + '/' + file + QStringLiteral(".lng");
        const QString pluginPath = languages + QStringLiteral("/REN/") + file + QStringLiteral(".lng");
        const TFileEntries host(hostPath), own(pluginPath);
        std::map<QString, std::map<QString, QString>> missing;  // file -> form -> lines
        std::map<QString, std::map<QString, std::vector<const TText*>>> unnamed;  // file -> form -> texts
        for (const TText& t : texts) {
            const bool pluginForm = t.Form == QLatin1String("FrmPictureParameter") || t.Form == QLatin1String("FrmRenameNewProject");
            // Texts without a letter ("...", "?") read the same in every language.
            const bool wordless = !std::any_of(t.Default.begin(), t.Default.end(), [](QChar c) { return c.isLetter(); });
            if (!wordless && !(pluginForm ? own : host).Names(t))
                unnamed[pluginForm ? pluginPath : hostPath][t.Form].push_back(&t);
        }
        for (const auto& [path, byForm] : unnamed)
            for (const auto& [form, list] : byForm)
                missing[path][form] = LngLines(form, list);
        const auto keysMissing = [&](const TFileEntries& entries, const QString& path, const QString& form,
                                     const QStringList& keys, const std::map<QString, QString>& defaults) {
            const QStringList named = entries.MessageKeys(form);
            for (const QString& key : keys)
                if (!named.contains(key, Qt::CaseInsensitive))
                    missing[path][form + QStringLiteral("/Variables")] += QStringLiteral("      <Item Name=\"%1\" Value=\"%2\"/>\n")
                                                                             .arg(key, Escaped(defaults.count(key) ? defaults.at(key) : QString()));
        };
        keysMissing(host, hostPath, QStringLiteral("FrmPrincipal"), hostKeys, hostDefaults);
        keysMissing(own, pluginPath, QStringLiteral("PluginRenameOrganize"), pluginKeys, pluginDefaults);
        for (const auto& [path, byForm] : missing) {
            QString report = path + QStringLiteral(" lacks these texts (French defaults; paste them inside the element named, in both languages, and translate):\n");
            for (const auto& [form, lines] : byForm)
                report += QStringLiteral("  inside <%1>:\n").arg(form) + lines;
            ADD_FAILURE() << report.toStdString();
        }
    }
}

} // namespace

namespace {

// ---- no text of the other language ---------------------------------------------------------
// After a language is applied, nothing a window can show (hidden parts included: they show at
// some time) may still be a text of the other language that this language's files lack: a
// built-in French text under English, an English text under French.

struct TShown {
    QString Where, Text;
};

// Labels whose text the code sets from data: the version and the web address.
const std::set<QString> DataLabels = {QStringLiteral("LblVersion"), QStringLiteral("LblLink")};

// Texts of no language: the program's name, and Qt's own column titles of the file list, which
// Qt's translations give (app/i18n/QtTranslations).
std::set<QString> LanguageFreeTexts()
{
    std::set<QString> texts = {QStringLiteral("MarrowbyTools")};
    const QFileSystemModel files;
    for (int c = 0; c < files.columnCount(); ++c)
        texts.insert(files.headerData(c, Qt::Horizontal).toString());
    return texts;
}

void AddShown(std::vector<TShown>& out, const QObject* o, const char* what, QString text)
{
    text.remove(QLatin1Char('\r'));
    if (!text.isEmpty() && !DataLabels.count(o->objectName()))
        out.push_back({o->objectName() + QLatin1Char(' ') + QLatin1String(what), text});
}

void AddModelHeaders(std::vector<TShown>& out, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        AddShown(out, view, "header", model->headerData(c, Qt::Horizontal).toString());
}

// Every text of Root and what it holds.
std::vector<TShown> ShownTexts(QWidget* root)
{
    std::vector<TShown> out;
    AddShown(out, root, "title", root->windowTitle());
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    for (QObject* o : objects) {
        if (auto* action = qobject_cast<QAction*>(o)) {
            // A language's entry reads its own name in every language; unnamed actions are made
            // from data when their menu opens (recent files, the file list's columns).
            if (action->isSeparator() || qobject_cast<TMenuItemLanguage*>(action) || action->objectName().isEmpty())
                continue;
            AddShown(out, o, "text", action->text());
            AddShown(out, o, "tooltip", action->toolTip());
            AddShown(out, o, "status tip", action->statusTip());
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QTabBar*>(w->parent()))
            continue;
        if (w != root && w->isWindow())
            AddShown(out, w, "title", w->windowTitle());
        AddShown(out, w, "tooltip", w->toolTip());
        AddShown(out, w, "status tip", w->statusTip());
        if (auto* menu = qobject_cast<QMenu*>(w))
            AddShown(out, w, "title", menu->title());
        else if (auto* label = qobject_cast<QLabel*>(w))
            AddShown(out, w, "text", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            AddShown(out, w, "text", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            AddShown(out, w, "title", group->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            AddShown(out, w, "placeholder", edit->placeholderText());
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i) {
                // A mask list names the masks' files beside its fixed entries (in brackets): data.
                const bool mask = (w->objectName().startsWith(QLatin1String("CmbFormula")) ||
                                   w->objectName() == QLatin1String("CmbSubFolders")) &&
                                  !combo->itemText(i).startsWith('(');
                if (!mask)
                    AddShown(out, w, "item", combo->itemText(i));
            }
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                AddShown(out, w, "tab", tabs->tabText(i));
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int c = 0; c < tree->columnCount(); ++c)
                AddShown(out, w, "header", tree->headerItem()->text(c));
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem* item = table->horizontalHeaderItem(c))
                    AddShown(out, w, "header", item->text());
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                AddShown(out, w, "item", list->item(i)->text());
        } else if (auto* view = qobject_cast<QTreeView*>(w); view && !view->isHeaderHidden()) {
            AddModelHeaders(out, view);
        }
    }
    return out;
}

bool HasWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
    return text.contains(word);
}

// Messages that name the command line's own words (copy, stop, yes...), the same in every
// language: they give the language no words.
const std::set<QString> CommandLineWords = {QStringLiteral("ErrorUnknownAction"), QStringLiteral("ErrorUnknownPolicy"),
                                            QStringLiteral("ErrorUnknownUpdateProject")};

// Every text a language file gives (attribute values and whole-list texts), as shown: "\n" is a
// line break, and a hint's two halves show apart.
std::set<QString> FileTexts(const QString& path)
{
    std::set<QString> texts;
    const auto add = [&texts](QString text) {
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        texts.insert(text);
        for (const QString& part : text.split(QLatin1Char('|')))
            texts.insert(part);
        for (const QString& line : text.split(QLatin1Char('\n')))
            texts.insert(line);
    };
    std::vector<const TXmlElement*> pending;
    const auto root = Xml::LoadFile(path);
    pending.push_back(root.get());
    while (!pending.empty()) {
        const TXmlElement* e = pending.back();
        pending.pop_back();
        if (CommandLineWords.count(e->Attribute(QStringLiteral("Name"))))
            continue;
        for (const TXmlAttribute& a : e->Attributes())
            if (a.Name.compare(QLatin1String("Name"), Qt::CaseInsensitive) != 0)
                add(a.Value);
        if (!e->Text.isEmpty())
            add(e->Text);
        for (int i = 0; i < e->ChildCount(); ++i)
            pending.push_back(e->Child(i));
    }
    return texts;
}

// The words of a text a program wrote, its data left out: paths, file names and numbers are
// the user's, not the language's.
QStringList WordsOf(const QString& text)
{
    static const QRegularExpression data(QStringLiteral("\\S*([/\\\\]|\\p{L}\\.\\p{L}|\\d)\\S*"));
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    QString rest = text;
    rest.replace(data, QStringLiteral(" "));
    QStringList words;
    for (auto it = word.globalMatch(rest); it.hasNext();)
        words << it.next().captured();
    return words;
}

std::set<QString> WordsOf(const std::set<QString>& texts)
{
    std::set<QString> words;
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    for (const QString& text : texts)
        for (auto it = word.globalMatch(text); it.hasNext();)
            words.insert(it.next().captured());
    return words;
}

// Texts of Shown that Foreign holds, one line each.
QStringList ForeignShown(const std::vector<TShown>& shown, const std::set<QString>& foreign)
{
    QStringList found;
    for (const TShown& s : shown)
        if (foreign.count(s.Text))
            found << s.Where + QStringLiteral(": \"") + s.Text + '"';
    return found;
}

// Words of Text that neither of the language's files has.
QStringList ForeignWords(const QString& text, const std::set<QString>& words)
{
    QStringList foreign;
    for (const QString& w : WordsOf(text))
        if (!words.count(w) && !foreign.contains(w))
            foreign << w;
    return foreign;
}

TEST_F(LanguageCoverageTest, NoTextOfTheOtherLanguageShowsOnceALanguageIsApplied)
{
    // The program's windows and the plug-in's forms; the windows of a program started in no
    // language give the built-in texts, those of one started with the language files the texts
    // a user reads.
    const auto windowsOf = [this](TFrmPrincipal& w) {
        return QList<QWidget*>{&w,
                               new TFrmNewProject({}, &w),
                               new TFrmGenerate(w.Messages(), plugin, [] { return QString(); }, &w),
                               new TFrmLogError({}, TLogErrorButtons::CorrectOrIgnore, &w),
                               new TFrmAbout(0, &w),
                               new TFrmSort(&w),
                               new TFrmClassify(w.Messages().HourTimeUnit, &w),
                               new TFrmClock(w.Messages(), &w)};
    };
    const QList<QWidget*> pluginForms = {plugin->GetProjectForm(), plugin->GetValueForm()};
    // With the texts the plug-in shows outside its forms: its name in the new-project list, the
    // root's caption.
    const auto shownIn = [this, &pluginForms](const QList<QWidget*>& windows) {
        std::vector<TShown> shown;
        for (QWidget* form : windows + pluginForms)
            for (TShown& s : ShownTexts(form))
                shown.push_back(std::move(s));
        shown.push_back({QStringLiteral("plug-in name"), plugin->GetPluginName()});
        shown.push_back({QStringLiteral("project root"), plugin->GetRootCaption()});
        return shown;
    };
    TMainWindowOptions options;
    options.LanguageFolder = TempPath(QStringLiteral("NoLanguages"));
    options.PluginFolder = TempPath(QStringLiteral("NoPlugins"));
    TFrmPrincipal original(options);
    std::set<QString> builtIn;
    for (const TShown& s : shownIn(windowsOf(original)))
        builtIn.insert(s.Text);
    auto* module = dynamic_cast<QObject*>(plugin);
    ASSERT_NE(module, nullptr);
    for (const QString& key : RegistryKeys(module))
        builtIn.insert(RegistryText(module, key));
    TMainMessages defaults;
    for (const auto& [key, message] : defaults.Entries())
        builtIn.insert(*message);

    const auto filesOf = [this](const QString& language) {
        std::set<QString> texts = FileTexts(languages + '/' + language + QStringLiteral(".lng"));
        texts.merge(FileTexts(languages + QStringLiteral("/REN/") + language + QStringLiteral(".lng")));
        return texts;
    };
    const std::set<QString> english = filesOf(QStringLiteral("English")), french = filesOf(QStringLiteral("Français"));
    const auto without = [free = LanguageFreeTexts()](const std::set<QString>& from, const std::set<QString>& these) {
        std::set<QString> rest;
        for (const QString& text : from)
            if (!these.count(text) && !free.count(text) && HasWord(text))
                rest.insert(text);
        return rest;
    };
    const std::map<QString, std::set<QString>> foreignIn = {{QStringLiteral("English"), without(builtIn, english)},
                                                           {QStringLiteral("Français"), without(english, french)}};

    options.LanguageFolder = languages;
    TFrmPrincipal window(options);  // a first start: English
    const QList<QWidget*> windows = windowsOf(window);
    TMainMessages messages;
    TLanguageManager pluginLanguage(messages, languages, {[this] { return plugin; }}, &window);
    pluginLanguage.BuildLanguageMenu(nullptr);
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Français")}) {
        SCOPED_TRACE(language.toStdString());
        for (TLanguageManager* manager : {&window.Language(), &pluginLanguage})
            for (TMenuItemLanguage* e : manager->Entries())
                if (e->LanguageName == language)
                    manager->ApplyLanguage(e);
        ASSERT_EQ(window.Language().CurrentLanguage(), language);
        const QStringList found = ForeignShown(shownIn(windows), foreignIn.at(language));
        EXPECT_TRUE(found.isEmpty()) << "texts of the other language left under " << language.toStdString() << ":\n"
                                     << found.join('\n').toStdString();
    }
}

// A user's walk through the real window and the real plug-in in one language: a run's review
// with its check, the run with its log and its question, the undo question, a value given to a
// differing selection. Every message box goes through the scripted seam; what the boxes and
// the log say must be words of the language's files, the user's data aside.
class LanguageWalkTest : public TempDirTest, public ::testing::WithParamInterface<const char*> {
protected:
    const QString languages = OutputDir() + QStringLiteral("/data/Languages");
    TScriptedDialogs dialogs;
    QStringList read;  // every box and log line met, in order

    std::set<QString> Words() const
    {
        const QString language = QString::fromUtf8(GetParam());
        std::set<QString> texts = FileTexts(languages + '/' + language + QStringLiteral(".lng"));
        texts.merge(FileTexts(languages + QStringLiteral("/REN/") + language + QStringLiteral(".lng")));
        return WordsOf(texts);
    }
};

TEST_P(LanguageWalkTest, BoxesAndLogSpeakTheLanguage)
{
    const QString language = QString::fromUtf8(GetParam());
    QSettings().clear();
    QSettings().setValue(QStringLiteral("language"), language);
    const QString target = TempPath(QStringLiteral("cible"));
    QSettings().setValue(QStringLiteral("Ren/CopyDirectory"), target);
    TModalScript modal;
    TMainWindowOptions options;
    options.PluginFolder = OutputDir();
    options.SplashMilliseconds = 0;
    options.LanguageFolder = languages;
    options.ShowModal = [&modal](QDialog& d) { return modal(d); };
    QStringList listed;  // the project types offered
    modal.Then([&listed](QDialog& d) {
        auto& dialog = static_cast<TFrmNewProject&>(d);
        dialog.show();
        for (int i = 0; i < dialog.LstProjets->count(); ++i)
            listed << dialog.LstProjets->item(i)->text();
        dialog.LstProjets->setCurrentRow(0);
        dialog.hide();
        return int(QDialog::Accepted);
    });
    TFrmPrincipal window(options);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.SplashDone(); }, 30000));
    ASSERT_NE(window.CurrentPlugin(), nullptr);
    TPhotoNode* root = window.Project().ProjectRoot();
    const QString photo = TempPath(QStringLiteral("album/photo.jpg"));
    QDir().mkpath(TempPath(QStringLiteral("album")));
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(photo, "JPEG"));
    window.Project().AddPhotoNode(photo, root, TAttachMode::AddChildLast)->Data.Rotate = RotateNone;

    // The run: "Execute", then the log until "Terminé", then the copy question.
    modal.Then([](QDialog&) { return int(QDialog::Accepted); });
    modal.Then([this](QDialog& d) {
        auto& run = static_cast<TFrmGenerate&>(d);
        run.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnEnd->isVisible() && !run.Running(); }, 30000));
        read << run.LblStep->text();
        for (int i = 0; i < run.LstComments->topLevelItemCount(); ++i)
            read << run.LstComments->topLevelItem(i)->text(1);
        run.BtnEnd->click();
        return run.result();
    });
    dialogs.Answers = {mrNo};
    window.Actions().ActGenerate->trigger();
    ASSERT_TRUE(QFileInfo::exists(target + QStringLiteral("/photo.jpg")));

    // The undo question, answered No.
    dialogs.Answers = {mrNo};
    window.Actions().ActUndoGenerate->trigger();

    // The review's check over a plan with problems: a taken target, two photos for one name and
    // a turn that cannot be made.
    for (const char* twin : {"x/meme.jpg", "y/meme.jpg"}) {
        WriteTestFile(TempPath(QLatin1String(twin)), "two photos for one name");
        window.Project().AddPhotoNode(TempPath(QLatin1String(twin)), root, TAttachMode::AddChildLast)->Data.Rotate = RotateNone;
    }
    WriteTestFile(TempPath(QStringLiteral("z/tourne.jpg")), "not a picture");
    window.Project().AddPhotoNode(TempPath(QStringLiteral("z/tourne.jpg")), root, TAttachMode::AddChildLast)->Data.Rotate = RotateRight;
    modal.Then([this](QDialog& d) {
        auto& review = static_cast<TFrmNewProject&>(d);
        review.show();
        dialogs.Answers = {mrOk};
        review.BtnCheck->click();
        review.hide();
        return int(QDialog::Rejected);
    });
    window.Actions().ActGenerate->trigger();

    // A new value given to a selection whose masks differ.
    ITesseraPlugIn* renamer = window.CurrentPlugin();
    renamer->SetNodeValues(photo, false, {QStringLiteral("TypeFormula=") + ValuesList::DifferingMarker,
                                          QStringLiteral("Formula=") + ValuesList::DifferingMarker}, {}, {});
    auto* masks = renamer->GetValueForm()->findChild<QComboBox*>(QStringLiteral("CmbFormula"));
    ASSERT_NE(masks, nullptr);
    const int firstMask = 2;  // after "(Défaut)" and "(Aucun)"
    ASSERT_GT(masks->count(), firstMask);
    dialogs.Answers = {mrNo};
    masks->setCurrentIndex(firstMask);
    Q_EMIT masks->activated(firstMask);

    read << dialogs.AskedTexts() << listed;
    EXPECT_EQ(dialogs.Asked.size(), 4) << dialogs.AskedTexts().join('\n').toStdString();
    const std::set<QString> words = Words();
    QStringList foreign;
    for (const QString& text : read)
        if (const QStringList w = ForeignWords(text, words); !w.isEmpty())
            foreign << QStringLiteral("\"%1\" in: %2").arg(w.join(QStringLiteral("\", \"")), text);
    EXPECT_TRUE(foreign.isEmpty()) << "words no " << language.toStdString() << " file has:\n" << foreign.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalkTest, ::testing::Values("English", "Français"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "English" : "French");
                         });

} // namespace
