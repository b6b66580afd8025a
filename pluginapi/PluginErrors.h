#pragma once
// The exception family shared by the program and its plug-ins. Both deliverables are built
// with the same compiler and standard library, so these header-only classes are caught
// across the library boundary (their type information is compared by name).

#include <QString>
#include <exception>

// A failure carrying a message for the user.
class EMarrowbyError : public std::exception {
public:
    explicit EMarrowbyError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: ends an operation without telling the user anything (a cancelled run,
// a refused question). Command guards swallow it.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
