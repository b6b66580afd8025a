#pragma once
// A light and a dark theme's palette, for tests of what stays readable under either.

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

inline QPalette LightTheme()
{
    return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))->standardPalette();
}

// As dark desktop themes give it: light text on a near-black base, grey disabled text.
inline QPalette DarkTheme()
{
    QPalette dark(QColor(45, 45, 48));  // buttons and window
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return dark;
}

// The application's palette replaced for the length of a scope.
class TThemeScope {
public:
    explicit TThemeScope(const QPalette& palette) : m_saved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~TThemeScope() { QApplication::setPalette(m_saved); }
    TThemeScope(const TThemeScope&) = delete;
    TThemeScope& operator=(const TThemeScope&) = delete;

private:
    QPalette m_saved;
};
