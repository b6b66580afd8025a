#pragma once
// The context menu of the explorer panes, as file managers have it: add the selected items to
// the project (the same way as dropping them on the project tree), open them with the
// desktop's program for their type, copy their paths, list the folder again. The menu acts on
// the paths it was shown for; the panes say what adding and refreshing mean.

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

class TExplorerMenu : public QObject {
    Q_OBJECT
public:
    explicit TExplorerMenu(QWidget* parent);

    // The items the next command acts on; no path leaves only the refresh enabled.
    void SetPaths(const QStringList& paths);
    const QStringList& Paths() const { return m_paths; }
    QMenu* Menu() const { return m_menu; }

    // Named as the language files address them.
    QAction* MnuExplorerAdd;
    QAction* MnuExplorerOpen;
    QAction* MnuExplorerCopyPath;
    QAction* MnuExplorerRefresh;

signals:
    void AddRequested(const QStringList& paths);
    void RefreshRequested();

private:
    void Open() const;
    void CopyPaths() const;

    QMenu* m_menu;
    QStringList m_paths;
};

// The paths put on the clipboard: one per line, in the system's own notation.
QString ClipboardPaths(const QStringList& paths);
