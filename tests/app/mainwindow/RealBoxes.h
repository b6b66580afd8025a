#pragma once
// The program's real message boxes in a window test: while it lives, the seam's boxes are
// TQtDialogs's own, shown offscreen and handed one by one to the test's handlers, which look
// at them and press an answer. A box beyond the handlers fails the test and is closed.

#include "ui/dialogs/QtDialogs.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

class TRealBoxes {
public:
    using THandler = std::function<void(QDialog&)>;
    // Previous: the seam to go back to (the test's scripted dialogs).
    explicit TRealBoxes(IDialogs* previous) : m_previous(previous)
    {
        m_boxes.Show = [this](QDialog& box) {
            box.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
            if (m_handlers.empty()) {
                ADD_FAILURE() << "unexpected box";
                box.reject();
                return;
            }
            THandler handler = std::move(m_handlers.front());
            m_handlers.pop_front();
            handler(box);
            if (box.isVisible())
                box.reject();
        };
        SetDialogs(&m_boxes);
    }
    ~TRealBoxes()
    {
        SetDialogs(m_previous);
        EXPECT_TRUE(m_handlers.empty()) << "a box was never shown";
    }
    void Then(THandler handler) { m_handlers.push_back(std::move(handler)); }

    static QPushButton* Button(QDialog& box, const QString& caption)
    {
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }
    static void Press(QDialog& box, const QString& caption)
    {
        QPushButton* button = Button(box, caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        button->click();
    }

private:
    IDialogs* m_previous;
    TQtDialogs m_boxes;
    std::deque<THandler> m_handlers;
};
