#pragma once
// The steps on the mask wizard's left: the previous step, this one ("Étape %d sur %d") and
// the next. The texts around the captions are properties, so language files set them.

#include <QStringList>
#include <QWidget>

class QLabel;

class TRouteMap : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString StepText MEMBER StepText)
    Q_PROPERTY(QString BackText MEMBER BackText)
    Q_PROPERTY(QString NextText MEMBER NextText)
public:
    explicit TRouteMap(QWidget* parent = nullptr);
    // Shows Current among Steps (the pages' captions in route order).
    void Show(const QStringList& steps, int current);

    QString StepText = QStringLiteral("Étape %d sur %d");
    QString BackText = QStringLiteral("Retour");
    QString NextText = QStringLiteral("Étape suivante");

private:
    QLabel* m_back;
    QLabel* m_backStep;
    QLabel* m_step;
    QLabel* m_current;
    QLabel* m_next;
    QLabel* m_nextStep;
};
