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
#include "platform/xml/Xml.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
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
