/*
 * Picks at each call who answers a question: the dialogs set by SetDialogs, else the real ones,
 * else a fallback that logs it and gives no answer. A plug-in finds the host's forwarding object
 * through a property of the main window, so its questions come back to the host's Dialogs().
 * PublishDialogs has to run before AdoptDialogs, which otherwise changes nothing.
 */
#include "platform/dialogs/Dialogs.h"

#include <QObject>
#include <QVariant>
#include <QtDebug>

namespace {

// Neither pointer is owned: whoever sets one keeps the object alive until another is set.
IDialogs* g_dialogs = nullptr;
IDialogs* g_real = nullptr;
const char* const SeamProperty = "mbtDialogs";

// Where no window installed the real dialogs: nobody can see a question, so none is left
// waiting; the log says what went unasked.
class TNoDialogs : public IDialogs {
public:
    TModalResult MessageDlg(const QString& text, TMsgDlgType, int) override
    {
        Unasked(text);
        return mrNone;
    }
    QString OpenFileName(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return Unasked(title);
    }
    QString SaveFileName(QWidget*, const QString& title, const QString&, const QString&, const QString&) override
    {
        return Unasked(title);
    }
    QString ExistingDirectory(QWidget*, const QString& title, const QString&) override { return Unasked(title); }

private:
    static QString Unasked(const QString& question)
    {
        qWarning("No dialogs to ask: %s", qUtf8Printable(question));
        return {};
    }
};

} // namespace

TModalResult IDialogs::ListDlg(const QString& summary, const QStringList& lines, TMsgDlgType type, int buttons)
{
    // The summary "2 failed" with the lines "a" and "b" is asked as one text of three lines.
    return MessageDlg((QStringList{summary} + lines).join(QLatin1Char('\n')), type, buttons);
}

IDialogs& Dialogs()
{
    static TNoDialogs none;
    return g_dialogs ? *g_dialogs : g_real ? *g_real : none;
}

void SetDialogs(IDialogs* dialogs) { g_dialogs = dialogs; }

void SetRealDialogs(IDialogs* dialogs) { g_real = dialogs; }

namespace {
// What a plug-in adopts: it follows whatever seam this module uses at the time of each call,
// so a test that scripts the host's dialogs later scripts the plug-in's too.
class TForwardingDialogs : public IDialogs {
public:
    TModalResult MessageDlg(const QString& text, TMsgDlgType type, int buttons) override
    {
        return Dialogs().MessageDlg(text, type, buttons);
    }
    QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override
    {
        return Dialogs().OpenFileName(parent, title, folder, filter);
    }
    QString SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override
    {
        return Dialogs().SaveFileName(parent, title, folder, filter, defaultSuffix);
    }
    QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder) override
    {
        return Dialogs().ExistingDirectory(parent, title, folder);
    }
    // Forwarded although the base class has a version of its own: that one would join the lines
    // into a MessageDlg, and the host's list box would never be shown.
    TModalResult ListDlg(const QString& summary, const QStringList& lines, TMsgDlgType type, int buttons) override
    {
        return Dialogs().ListDlg(summary, lines, type, buttons);
    }
};
} // namespace

void PublishDialogs(QObject* hostMainWindow)
{
    // Static, because the property holds only its address, which a plug-in goes on using after
    // this returns.
    static TForwardingDialogs forwarding;
    hostMainWindow->setProperty(SeamProperty, QVariant::fromValue(quintptr(&forwarding)));
}

// For a module other than the publishing one: there Dialogs() would return the forwarding object,
// which asks Dialogs() again without end.
void AdoptDialogs(const QObject* hostMainWindow)
{
    const QVariant v = hostMainWindow ? hostMainWindow->property(SeamProperty) : QVariant();
    if (v.isValid())
        SetDialogs(reinterpret_cast<IDialogs*>(v.value<quintptr>()));
}
