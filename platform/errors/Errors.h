#pragma once
// The exception family shared by the program and its plug-ins. The classes are header only
// and have default visibility even in libraries built with hidden visibility, so a plug-in's
// throw and the program's catch agree on one type identity whatever the toolchain does with
// type information across shared libraries.

#include <QByteArray>
#include <QString>
#include <exception>

#if defined(__GNUC__) || defined(__clang__)
#define MBT_VISIBLE_TYPE __attribute__((visibility("default")))
#else
#define MBT_VISIBLE_TYPE
#endif

// A failure carrying a message for the user.
class MBT_VISIBLE_TYPE EMarrowbyError : public std::exception {
public:
    explicit EMarrowbyError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A turn the rotating copy refuses, with the reason for the user: nothing was written, and
// the caller keeps the photo unturned (copies, moves or renames it as it is) and reports why.
class MBT_VISIBLE_TYPE ETurnRefused : public EMarrowbyError {
public:
    using EMarrowbyError::EMarrowbyError;
};

// The silent abort: ends an operation without telling the user anything (a cancelled run,
// a refused question). Command guards swallow it.
class MBT_VISIBLE_TYPE EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
