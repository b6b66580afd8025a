/*
 * Draws the column that shows where the user is in a series of steps. The constructor stacks six
 * labels, fixed words in plain type and step captions in bold; Show fills them for one position
 * and hides the pair before the first or after the last step. The fixed words are read on each
 * call, so a changed text appears at the next Show.
 */
#include "plugins/rename/wizard/RouteMap.h"

#include <QLabel>
#include <QVBoxLayout>

TRouteMap::TRouteMap(QWidget* parent) : QWidget(parent)
{
    const auto label = [this](bool bold) {
        auto* l = new QLabel(this);
        l->setWordWrap(true);
        if (bold) {
            QFont font = l->font();
            font.setBold(true);
            l->setFont(font);
        }
        return l;
    };
    m_back = label(false);
    m_backStep = label(true);
    m_step = label(false);
    m_current = label(true);
    m_next = label(false);
    m_nextStep = label(true);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {m_back, m_backStep, m_step, m_current, m_next, m_nextStep}) {
        layout->addWidget(l);
        if (l == m_backStep || l == m_current)
            layout->addSpacing(16);
    }
    layout->addStretch();
    setFixedWidth(170);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void TRouteMap::Show(const QStringList& steps, int current)
{
    if (steps.isEmpty())
        return;
    // Needs the empty list ruled out above: the upper bound would be -1.
    current = qBound(0, current, int(steps.size()) - 1);
    const bool hasBack = current > 0;
    const bool hasNext = current + 1 < steps.size();
    m_back->setText(BackText);
    m_backStep->setText(hasBack ? steps.at(current - 1) : QString());
    m_back->setVisible(hasBack);
    m_backStep->setVisible(hasBack);
    // The first %d takes the position counted from 1, the second the total: current 1 of 4 steps
    // gives "Étape 2 sur 4". A text with fewer marks shows fewer numbers.
    QString step = StepText;
    for (const qsizetype value : {qsizetype(current) + 1, steps.size()})
        if (const qsizetype at = step.indexOf(QLatin1String("%d")); at >= 0)
            step.replace(at, 2, QString::number(value));
    m_step->setText(step);
    m_current->setText(steps.at(current));
    m_next->setText(NextText);
    m_nextStep->setText(hasNext ? steps.at(current + 1) : QString());
    m_next->setVisible(hasNext);
    m_nextStep->setVisible(hasNext);
}
