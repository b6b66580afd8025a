#pragma once
// Test doubles for the two seams through which the host asks the user anything:
//   TScriptedDialogs answers message boxes and file dialogs from a queue and records them;
//   TModalScript drives the modal windows (new project, generation, error log) one handler
//   per window, in order.
// Anything asked beyond the script fails the test and answers "cancel" instead of blocking.

#include "platform/dialogs/Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

class TScriptedDialogs : public IDialogs {
public:
    TScriptedDialogs() { SetDialogs(this); }
    ~TScriptedDialogs() override { SetDialogs(nullptr); }

    struct TAsked {
        QString Text;
        TMsgDlgType Type;
        int Buttons;
    };
    std::deque<TModalResult> Answers;  // message boxes
    std::deque<QString> FileNames;     // open and save dialogs, in order; "" = cancelled
    QList<TAsked> Asked;
    QStringList FileFilters;

    QStringList AskedTexts() const
    {
        QStringList texts;
        for (const TAsked& a : Asked)
            texts << a.Text;
        return texts;
    }

    TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) override
    {
        Asked.append({text, type, buttons});
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << text.toStdString();
            return (buttons & mbCancel) ? mrCancel : mrOk;
        }
        const TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString& filter) override
    {
        FileFilters << filter;
        return NextFile("open");
    }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString& filter, const QString&) override
    {
        FileFilters << filter;
        return NextFile("save");
    }
    QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return NextFile("folder"); }

private:
    QString NextFile(const char* kind)
    {
        if (FileNames.empty()) {
            ADD_FAILURE() << "unexpected " << kind << " dialog";
            return {};
        }
        const QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

class TModalScript {
public:
    using THandler = std::function<int(QDialog&)>;
    std::deque<THandler> Handlers;
    QStringList Shown;  // object names of the windows shown, in order

    void Then(THandler handler) { Handlers.push_back(std::move(handler)); }
    int operator()(QDialog& dialog)
    {
        Shown << dialog.objectName();
        if (Handlers.empty()) {
            ADD_FAILURE() << "unexpected modal window " << dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        THandler handler = std::move(Handlers.front());
        Handlers.pop_front();
        return handler(dialog);
    }
};
