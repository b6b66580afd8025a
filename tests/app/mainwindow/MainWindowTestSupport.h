#pragma once
// The real main window, driven offscreen: plug-ins from a chosen folder, no splash, every
// message box and file dialog answered by TScriptedDialogs, every modal window by TModalScript.

#include "app/mainwindow/FrmPrincipal.h"
#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/pluginhost/windows/FrmNewProject.h"
#include "tests/app/pluginhost/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <iostream>

// The folder of the project plug-in: the program's own folder once the real PlgMBTRen offers
// the interface there, else the test plug-in with the same names and the base's placeholder run.
inline QString TestPluginFolder(const char* name) { return QStringLiteral(MBT_TEST_PLUGINS_DIR "/") + QLatin1String(name); }
inline QString ProjectPluginFolder()
{
    static const QString folder = [] {
        QWidget host;
        TPluginManager probe;
        probe.LoadPlugins(OutputDir(), &host);
        for (ITesseraPlugIn* plugin : probe.Plugins())
            if (plugin->GetFileType() == QLatin1String("MarrowbyTools-Rename")) {
                std::cerr << "[ project plug-in: PlgMBTRen of " << OutputDir().toStdString() << " ]\n";
                return OutputDir();
            }
        std::cerr << "[ project plug-in: the test plug-in (PlgMBTRen offers no interface yet) ]\n";
        return TestPluginFolder("rename");
    }();
    return folder;
}

class MainWindowTest : public TempDirTest {
protected:
    TScriptedDialogs dialogs;
    TModalScript modal;
    std::unique_ptr<TFrmPrincipal> window;
    QString languageFolder;  // empty: none, the built-in French texts

    void SetUp() override { QSettings().clear(); }
    void TearDown() override
    {
        window.reset();
        EXPECT_TRUE(modal.Handlers.empty()) << "a scripted window was never shown";
        EXPECT_TRUE(dialogs.Answers.empty()) << "a scripted answer was never asked for";
        EXPECT_TRUE(dialogs.FileNames.empty()) << "a scripted file name was never asked for";
    }

    // Shows a new main window and waits until its start-up sequence has run.
    void Start(const QString& pluginFolder = ProjectPluginFolder(), const QString& startFile = {}, int splash = 0)
    {
        TMainWindowOptions options;
        options.PluginFolder = pluginFolder;
        options.SplashMilliseconds = splash;
        options.StartFile = startFile;
        options.LanguageFolder = languageFolder.isEmpty() ? TempPath(QStringLiteral("NoLanguages")) : languageFolder;
        options.ShowModal = [this](QDialog& d) { return modal(d); };
        window = std::make_unique<TFrmPrincipal>(options);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->SplashDone(); }, 30000));
    }
    // Start-up answered with New on the first project type.
    void StartWithNewProject(const QString& pluginFolder = ProjectPluginFolder())
    {
        modal.Then(ChooseProjectType(0));
        Start(pluginFolder);
        ASSERT_NE(window->CurrentPlugin(), nullptr);
    }

    static TModalScript::THandler ChooseProjectType(int row, QStringList* listed = nullptr)
    {
        return [row, listed](QDialog& d) {
            auto& dialog = static_cast<TFrmNewProject&>(d);
            dialog.show();
            if (listed)
                for (int i = 0; i < dialog.LstProjets->count(); ++i)
                    *listed << dialog.LstProjets->item(i)->text();
            dialog.LstProjets->setCurrentRow(row);
            dialog.hide();
            return int(row < dialog.LstProjets->count() ? QDialog::Accepted : QDialog::Rejected);
        };
    }

    QTreeView* Tree() const { return window->findChild<QTreeView*>(QStringLiteral("LstPhotos")); }
    QModelIndex IndexOf(TPhotoNode* node) const
    {
        return node ? Tree()->model()->index(node->Index(), 0, IndexOf(node->Parent())) : QModelIndex();
    }
    void Focus(TPhotoNode* node) { Tree()->setCurrentIndex(IndexOf(node)); }
    void Trigger(QAction* action) { action->trigger(); }
    const TMainActions& Act() const { return window->Actions(); }
    TPhotoNode* Root() const { return window->Project().ProjectRoot(); }

    // A photo file that exists.
    QString Photo(const QString& name)
    {
        const QString path = TempPath(name);
        WriteTestFile(path, "jpeg");
        return path;
    }
    // A new project of the project plug-in copying into Target (its stored choice), holding a
    // small photo of each name (not to be turned); answers their paths.
    QStringList StartCopyingInto(const QString& target, const QStringList& names)
    {
        QSettings().setValue(QStringLiteral("Ren/CopyDirectory"), target);
        StartWithNewProject();
        QStringList photos;
        for (const QString& name : names) {
            photos << TempPath(name);
            WriteTestFile(photos.last(), name.toUtf8());
            window->Project().AddPhotoNode(photos.last(), Root(), TAttachMode::AddChildLast)->Data.Rotate = RotateNone;
        }
        return photos;
    }
    // The generation window, shown until its run ends on "Terminé", which closes it.
    void ThenRunEndsOnTermine()
    {
        modal.Then([](QDialog& d) {
            auto& run = static_cast<TFrmGenerate&>(d);
            run.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return run.BtnEnd->isVisible() && !run.Running(); }, 60000));
            run.BtnEnd->click();
            return run.result();
        });
    }
    // Saves the open project under Name through Save as; answers its path.
    QString SaveAs(const QString& name)
    {
        const QString path = TempPath(name);
        dialogs.FileNames.push_back(path);
        Trigger(Act().ActFileSaveAs);
        return path;
    }
};
