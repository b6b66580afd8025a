// The real main window, started the way the program starts it, for measurements and
// documentation:
//   mbt_window_probe startup [pluginFolder]
//       prints the milliseconds from process entry to the New dialog on screen (no splash),
//       then quits;
//   mbt_window_probe screenshot <out.png> [pluginFolder] [--dark] [--locked] [--rejected]
//       creates a project of the first type with a folder and a few photos and saves a
//       picture of the window; --dark under a dark palette, --locked with the tree locked as
//       while values are edited, --rejected with a folder the path box could not find, --hint
//       with the first photo's hint in the status bar, --plan with photos whose names clash
//       or count as the run's plan shows them;
//   mbt_window_probe windows <outFolder> [pluginFolder]
//       the same project, then a picture of each other window as a user meets it: the
//       new-project dialog, the review before a run, the generation window at its end, the
//       about box, the splash over the main window (the whole screen), a file dialog.

#include "app/explorer/ExplorerPanes.h"
#include "app/i18n/QtTranslations.h"
#include "app/mainwindow/FrmAbout.h"
#include "app/mainwindow/FrmPrincipal.h"
#include "app/pluginhost/windows/FrmGenerate.h"
#include "app/pluginhost/windows/FrmNewProject.h"
#include "pluginapi/PluginEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

namespace {

QElapsedTimer g_clock;

int Startup(QApplication& app, const QString& pluginFolder)
{
    TMainWindowOptions options;
    options.PluginFolder = pluginFolder;
    options.SplashMilliseconds = 0;
    options.ShowModal = [&app](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();  // painted
        std::printf("%lld\n", static_cast<long long>(g_clock.elapsed()));
        std::fflush(stdout);
        dialog.hide();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return int(QDialog::Rejected);
    };
    TFrmPrincipal window(options);
    window.show();
    return app.exec();
}

// A folder and three small photos in the window's new project.
void FillProject(TFrmPrincipal& window, const QTemporaryDir& photos)
{
    TProject& project = window.Project();
    TPhotoNode* root = project.ProjectRoot();
    if (!root)
        return;
    TPhotoNode* folder = project.AddFolderNode(QStringLiteral("Vacances"), root, TAttachMode::AddChildLast);
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = photos.filePath(QLatin1String(name));
        picture.save(path);
        project.AddPhotoNode(path, folder, TAttachMode::AddChildLast);
    }
    TPluginEvent recount(WM_PLUGINLIMITSCHANGED);  // sizes measured again, gauge shown
    QCoreApplication::sendEvent(&window, &recount);
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("LstPhotos"));
    tree->expandAll();
    tree->setCurrentIndex(tree->model()->index(0, 0));
}

// The looks a picture may ask for, named by the command line's flags.
struct TLooks {
    bool Locked = false;
    bool Rejected = false;
    bool Hint = false;  // the first photo's status tip in the status bar, its tooltip printed
    bool Plan = false;  // two photos named alike (a clash), one by a counter mask, as the plan shows them
};

// A dark palette as desktop themes give one, for pictures of the window in a dark theme.
void UseDarkPalette(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
    for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::WindowText, text},
                                {QPalette::Base, base}, {QPalette::AlternateBase, window},
                                {QPalette::Text, text}, {QPalette::Button, window}, {QPalette::ButtonText, text},
                                {QPalette::ToolTipBase, window}, {QPalette::ToolTipText, text},
                                {QPalette::Highlight, QColor(42, 130, 218)}, {QPalette::HighlightedText, Qt::white},
                                {QPalette::Light, QColor(70, 70, 74)}, {QPalette::Midlight, QColor(60, 60, 64)},
                                {QPalette::Mid, QColor(40, 40, 42)}, {QPalette::Dark, QColor(25, 25, 26)},
                                {QPalette::Shadow, Qt::black}})
        dark.setColor(role, colour);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    app.setPalette(dark);
}

void ApplyLooks(TFrmPrincipal& window, const TLooks& looks)
{
    if (looks.Plan) {
        // Copies into a folder beside the photos, so that the plan has somewhere to name them.
        TPhotoNode* folder = window.Project().ProjectRoot()->Child(0);
        if (auto* control = dynamic_cast<IGenerationControl*>(window.CurrentPlugin()))
            control->SetRunOverrides({QFileInfo(folder->Child(0)->Data.FileName).path() + QStringLiteral("/cible"), {}, {}, {}});
        std::vector<TPhotoNode*> photos;
        for (int i = 0; i < folder->ChildCount(); ++i) {
            TPhotoNode* photo = folder->Child(i);
            photo->Data.Values = i < 2 ? QStringLiteral("TypeFormula=F\r\nFormula=Date de prise de vue")
                                       : QStringLiteral("TypeFormula=F\r\nFormula=Date et compteur");
            TProject::ClearCaptions(photo);
            photos.push_back(photo);
        }
        window.Project().Tree().NotifyChanged(photos);
        // The plan runs off the UI thread: the picture waits for its marks (ten seconds at most).
        auto* tree = window.findChild<QTreeView*>(QStringLiteral("LstPhotos"));
        const QModelIndex first = tree->model()->index(0, 0, tree->model()->index(0, 0, tree->model()->index(0, 0)));
        QElapsedTimer waited;
        waited.start();
        while (!first.data(Qt::BackgroundRole).isValid() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (looks.Locked) {
        TPluginEvent changed(WM_PLUGINVALUECHANGED);
        QCoreApplication::sendEvent(&window, &changed);
    }
    if (looks.Hint || looks.Plan) {
        auto* tree = window.findChild<QTreeView*>(QStringLiteral("LstPhotos"));
        const QModelIndex photo = tree->model()->index(0, 0, tree->model()->index(0, 0, tree->model()->index(0, 0)));
        window.statusBar()->showMessage(tree->model()->data(photo, Qt::StatusTipRole).toString());
        std::printf("tooltip: %s\n", qPrintable(tree->model()->data(photo, Qt::ToolTipRole).toString()));
    }
    if (looks.Rejected) {
        auto* panes = window.findChild<TExplorerPanes*>();
        panes->VirtualExplorerCombobox1->setEditText(QStringLiteral("/nulle/part"));
        panes->GoToTypedPath();
    }
}

int Screenshot(QApplication& app, const QString& out, const QString& pluginFolder, const TLooks& looks)
{
    QTemporaryDir photos;
    TMainWindowOptions options;
    options.PluginFolder = pluginFolder;
    options.SplashMilliseconds = 0;
    options.ShowModal = [](QDialog& dialog) {
        auto* choose = qobject_cast<TFrmNewProject*>(&dialog);
        if (!choose)
            return int(QDialog::Rejected);
        choose->show();
        choose->hide();
        return int(choose->LstProjets->count() > 0 ? QDialog::Accepted : QDialog::Rejected);
    };
    TFrmPrincipal window(options);
    window.resize(1000, 680);
    window.show();
    QTimer::singleShot(400, &app, [&] {
        FillProject(window, photos);
        ApplyLooks(window, looks);
        QTimer::singleShot(300, &app, [&] {
            const bool saved = window.grab().save(out);
            std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(out));
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}

// Shows a window as a user meets it and saves its picture as <folder>/<name>.png.
void Picture(QWidget& window, const QString& folder, const char* name)
{
    window.show();
    window.raise();
    QTest::qWait(200);  // painted, also by the window system
    const QString path = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    const bool saved = window.grab().save(path);
    std::printf("%s %s (%dx%d, \"%s\")\n", saved ? "saved" : "could not save", qPrintable(path), window.width(),
                window.height(), qPrintable(window.windowTitle()));
    std::fflush(stdout);
}

int Windows(QApplication& app, const QString& folder, const QString& pluginFolder)
{
    QDir().mkpath(folder);
    QTemporaryDir photos;
    // A message box (the copy question after the run) is pictured, then answered with its
    // default button, as a user pressing Return would.
    int boxes = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        answer.stop();
        Picture(*box, folder, qPrintable(QStringLiteral("message%1").arg(++boxes)));
        if (QAbstractButton* button = box->defaultButton())
            button->click();
        answer.start();
    });
    answer.start(100);
    TMainWindowOptions options;
    options.PluginFolder = pluginFolder;
    options.SplashMilliseconds = 0;
    options.ShowModal = [&folder, &photos](QDialog& dialog) {
        if (auto* choose = qobject_cast<TFrmNewProject*>(&dialog)) {
            // The run copies into a folder of its own, as a user would choose one.
            if (auto* target = choose->findChild<QLineEdit*>(QStringLiteral("EdtDirectory")); target && choose->GenerateMode())
                target->setText(photos.filePath(QStringLiteral("Copies")));
            Picture(*choose, folder, choose->GenerateMode() ? "review" : "newproject");
            choose->LstProjets->setCurrentRow(0);
            choose->hide();
            return int(choose->LstProjets->count() > 0 ? QDialog::Accepted : QDialog::Rejected);
        }
        if (auto* run = qobject_cast<TFrmGenerate*>(&dialog)) {
            run->show();
            if (QTest::qWaitFor([run] { return run->isHidden() || (run->BtnEnd->isVisible() && !run->Running()); }, 60000))
                Picture(*run, folder, "generate");
            run->hide();
            return int(QDialog::Rejected);
        }
        Picture(dialog, folder, qPrintable(dialog.objectName()));
        dialog.hide();
        return int(QDialog::Accepted);
    };
    TFrmPrincipal window(options);
    window.resize(1000, 680);
    window.show();
    if (!QTest::qWaitFor([&window] { return window.SplashDone(); }, 60000))
        return 1;
    FillProject(window, photos);
    window.Actions().ActGenerate->trigger();
    window.Actions().ActAbout->trigger();

    TFrmAbout splash(600000, &window);
    splash.show();
    QTest::qWait(300);
    const QString screen = QDir(folder).filePath(QStringLiteral("splash.png"));
    std::printf("%s %s\n", QGuiApplication::primaryScreen()->grabWindow(0).save(screen) ? "saved" : "could not save",
                qPrintable(screen));
    splash.hide();

    QFileDialog files(&window, QStringLiteral("Ouvrir"), QDir::homePath());
    files.setOption(QFileDialog::DontUseNativeDialog);
    Picture(files, folder, "filedialog");
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    g_clock.start();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MarrowbyTools"));
    QCoreApplication::setApplicationName(QStringLiteral("MarrowbyTools"));
    // A settings home of its own: every probe starts as a first run, and the user's settings
    // stay untouched.
    QTemporaryDir settingsHome;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    InstallQtTranslations(app, {});  // as the program does
    QStringList args = QCoreApplication::arguments();
    TLooks looks;
    looks.Locked = args.removeAll(QStringLiteral("--locked")) > 0;
    looks.Rejected = args.removeAll(QStringLiteral("--rejected")) > 0;
    looks.Hint = args.removeAll(QStringLiteral("--hint")) > 0;
    looks.Plan = args.removeAll(QStringLiteral("--plan")) > 0;
    if (args.removeAll(QStringLiteral("--dark")) > 0)
        UseDarkPalette(app);
    const QString mode = args.value(1);
    if (mode == QLatin1String("startup"))
        return Startup(app, args.value(2, QStringLiteral(MBT_OUTPUT_DIR)));
    if (mode == QLatin1String("screenshot") && args.size() > 2)
        return Screenshot(app, args.at(2), args.value(3, QStringLiteral(MBT_OUTPUT_DIR)), looks);
    if (mode == QLatin1String("windows") && args.size() > 2)
        return Windows(app, args.at(2), args.value(3, QStringLiteral(MBT_OUTPUT_DIR)));
    std::fprintf(stderr, "usage: %s startup [pluginFolder] | screenshot <out.png> [pluginFolder] [--dark] [--locked] [--rejected] [--hint] [--plan]"
                 " | windows <outFolder> [pluginFolder]\n", argv[0]);
    return 2;
}
