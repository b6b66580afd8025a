#pragma once
// The hourglass for the length of a scope, restored on every exit (exceptions included).
// Does nothing where there is no GUI application (tools and benchmarks).

#include <QCursor>
#include <QGuiApplication>

class TWaitCursor {
public:
    TWaitCursor()
        : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool m_active;
};
