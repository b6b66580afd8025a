#pragma once
// Stand-ins for the host in plug-in tests: a main window that records the plug-in events it
// receives, and dialogs whose answers the test scripts.

#include "platform/dialogs/Dialogs.h"
#include "pluginapi/PluginEvents.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class TRecordingHost : public QWidget {
public:
    QList<int> Messages;
    QList<TInformationGenerate> Reports;

    int Count(TPluginMessage message) const { return int(Messages.count(message)); }

protected:
    bool event(QEvent* e) override
    {
        if (int(e->type()) >= WM_PLUGINVALUECHANGED && int(e->type()) <= WM_PLUGINCAPTIONSCHANGED) {
            Messages << e->type();
            if (const auto* info = static_cast<TPluginEvent*>(e)->Information)
                Reports << *info;
            return true;
        }
        return QWidget::event(e);
    }
};

// Answers questions from a queue (mrNone once it is empty) and keeps what was asked.
class TScriptedDialogs : public IDialogs {
public:
    QList<TModalResult> Answers;
    QStringList Asked;
    QString Directory;

    TScriptedDialogs() { SetDialogs(this); }
    ~TScriptedDialogs() override { SetDialogs(nullptr); }

    TModalResult MessageDlg(const QString& text, TMsgDlgType, int) override
    {
        Asked << text;
        return Answers.isEmpty() ? mrNone : Answers.takeFirst();
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return Directory; }
};
