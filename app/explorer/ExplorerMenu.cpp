/*
 * Builds the explorer's context menu and runs its commands on a stored list of paths. SetPaths
 * fills that list before the menu is shown, and the commands read it when they are triggered.
 * Opening and copying are done here, while adding and refreshing leave as signals for the owner to
 * answer.
 */
#include "app/explorer/ExplorerMenu.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

namespace {

// The object name is fixed in code, so it stays the same when the visible caption changes.
QAction* NamedAction(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

TExplorerMenu::TExplorerMenu(QWidget* parent) : QObject(parent), m_menu(new QMenu(parent))
{
    m_menu->setObjectName(QStringLiteral("MnuExplorer"));
    MnuExplorerAdd = NamedAction(m_menu, "MnuExplorerAdd", QStringLiteral("Ajouter au projet"));
    MnuExplorerOpen = NamedAction(m_menu, "MnuExplorerOpen", QStringLiteral("Ouvrir avec le programme par défaut"));
    MnuExplorerCopyPath = NamedAction(m_menu, "MnuExplorerCopyPath", QStringLiteral("Copier le chemin"));
    m_menu->addSeparator();
    MnuExplorerRefresh = NamedAction(m_menu, "MnuExplorerRefresh", QStringLiteral("Actualiser"));
    MnuExplorerRefresh->setShortcut(QKeySequence::Refresh);
    // m_paths is read when the action fires, so the signal carries the list from the latest
    // SetPaths.
    connect(MnuExplorerAdd, &QAction::triggered, this, [this] { emit AddRequested(m_paths); });
    connect(MnuExplorerOpen, &QAction::triggered, this, &TExplorerMenu::Open);
    connect(MnuExplorerCopyPath, &QAction::triggered, this, &TExplorerMenu::CopyPaths);
    connect(MnuExplorerRefresh, &QAction::triggered, this, &TExplorerMenu::RefreshRequested);
    // Starts without paths, which disables the three path commands until SetPaths brings some.
    SetPaths({});
}

void TExplorerMenu::SetPaths(const QStringList& paths)
{
    m_paths = paths;
    for (QAction* action : {MnuExplorerAdd, MnuExplorerOpen, MnuExplorerCopyPath})
        action->setEnabled(!paths.isEmpty());
}

void TExplorerMenu::Open() const
{
    // Local files only, each handed to the desktop as a file URL: a name never becomes a
    // command line.
    for (const QString& path : m_paths)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TExplorerMenu::CopyPaths() const { QGuiApplication::clipboard()->setText(ClipboardPaths(m_paths)); }

QString ClipboardPaths(const QStringList& paths)
{
    // The line break stands between paths: one path gets none, and an empty list gives empty text.
    QStringList shown;
    shown.reserve(paths.size());
    for (const QString& path : paths)
        shown << QDir::toNativeSeparators(path);
    return shown.join(QLatin1Char('\n'));
}
