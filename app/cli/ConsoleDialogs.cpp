/*
 * Answers message boxes without a user: the reply follows from the buttons offered and the yes/no
 * choice fixed at construction, and the message goes out as text with that reply behind an arrow.
 */
#include "app/cli/ConsoleDialogs.h"

namespace {

const char* KindWord(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning: return "warning";
    case TMsgDlgType::Error: return "error";
    case TMsgDlgType::Information: return "information";
    case TMsgDlgType::Confirmation: return "question";
    }
    return "message";
}

} // namespace

TModalResult TConsoleDialogs::MessageDlg(const QString& text, TMsgDlgType type, int buttons)
{
    TModalResult answer = mrOk;
    QString answerWord;
    // The order decides mixed sets: Yes, No and Abort together get the yes/no answer. A box
    // offering OK and Cancel keeps mrOk.
    if ((buttons & mbYes) && (buttons & mbNo)) {
        answer = m_yes ? mrYes : mrNo;
        answerWord = m_yes ? QStringLiteral("yes") : QStringLiteral("no");
    } else if (buttons & mbAbort) {
        answer = mrAbort;
        answerWord = QStringLiteral("abort");
    } else if (!(buttons & mbOK) && (buttons & mbCancel)) {
        answer = mrCancel;
        answerWord = QStringLiteral("cancel");
    }
    // Recorded ahead of the Quiet test, which drops only the printing and still returns the
    // answer.
    if (type == TMsgDlgType::Error)
        m_errorShown = true;
    if (Quiet && (type == TMsgDlgType::Information || type == TMsgDlgType::Warning))
        return answer;
    if (BeforeLine)
        BeforeLine();
    QString line = QString::fromLatin1(KindWord(type)) + QStringLiteral(": ")
                   + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (!answerWord.isEmpty())
        line += QStringLiteral(" -> ") + answerWord;
    m_err << line << Qt::endl;
    return answer;
}
