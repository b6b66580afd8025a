#pragma once
// The generation window: 100 ms after it is shown it builds the project text (the host may
// stop there when photos are missing) and calls the plug-in's Generate. The plug-in does its
// work off the UI thread while this thread's event loop turns, so the window stays live and
// "Abandon" works; its progress reports arrive through Information, in order, on this thread.

#include "app/i18n/MainMessages.h"
#include "pluginapi/PlugInInterface.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmGenerate : public QDialog {
    Q_OBJECT
public:
    // BuildXml gives the project text to run on; EAbort from it closes the window quietly.
    TFrmGenerate(const TMainMessages& messages, ITesseraPlugIn* plugin, std::function<QString()> buildXml,
                 QWidget* parent = nullptr);

    // One progress report of the plug-in (valid during the call only).
    void Information(const TInformationGenerate& info);
    bool Running() const { return m_running; }
    // True once Generate was called: the run may have changed files, however it ended.
    bool GenerateCalled() const { return m_generateCalled; }
    // The run is waiting for the window's timer (shown, not yet started).
    bool RunPending() const { return m_timer.isActive(); }

    QLabel* LblInformation;
    QTreeWidget* LstComments;
    QLabel* LblStep;
    QProgressBar* PrgStep;
    QLabel* LblTotal;
    QProgressBar* PrgMain;
    QPushButton* BtnCancel;
    QPushButton* BtnEnd;
    QPushButton* BtnClose;  // a run that stopped before its end: the window closes on it

public slots:
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Run();
    void Cancel();
    // A run that stopped by itself (its own error or stop told already): the window says so and
    // offers only to close, with no further box.
    void ShowStopped();
    void SaveGeometry() const;
    void ShowNewestLine();

    const TMainMessages& m_messages;
    ITesseraPlugIn* m_plugin;
    std::function<QString()> m_buildXml;
    QTimer m_timer;
    bool m_started = false;  // the timer has been started: one run per window
    bool m_running = false;
    bool m_generateCalled = false;
    bool m_cancelAsked = false;  // "Abandon", the close box or Escape during the run
    QTreeWidgetItem* m_newestLine = nullptr;  // to select and show at the next turn
    bool m_followPending = false;
};
