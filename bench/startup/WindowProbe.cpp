// The real main window, started the way the program starts it, for measurements and
// documentation:
//   mbt_window_probe startup [pluginFolder]
//       prints the milliseconds from process entry to the New dialog on screen (no splash),
//       then quits;
//   mbt_window_probe screenshot <out.png> [pluginFolder]
//       creates a project of the first type with a folder and a few photos and saves a
//       picture of the window.

#include "app/mainwindow/FrmPrincipal.h"
#include "app/pluginhost/FrmNewProject.h"
#include "pluginapi/PluginEvents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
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

int Screenshot(QApplication& app, const QString& out, const QString& pluginFolder)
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
        TProject& project = window.Project();
        if (TPhotoNode* root = project.ProjectRoot()) {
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
        QTimer::singleShot(300, &app, [&] {
            const bool saved = window.grab().save(out);
            std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(out));
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            app.exit(saved ? 0 : 1);
        });
    });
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
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("startup"))
        return Startup(app, args.value(2, QStringLiteral(MBT_OUTPUT_DIR)));
    if (mode == QLatin1String("screenshot") && args.size() > 2)
        return Screenshot(app, args.at(2), args.value(3, QStringLiteral(MBT_OUTPUT_DIR)));
    std::fprintf(stderr, "usage: %s startup [pluginFolder] | screenshot <out.png> [pluginFolder]\n", argv[0]);
    return 2;
}
