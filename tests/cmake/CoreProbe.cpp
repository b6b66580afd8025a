// A widget-free module on Qt Core, its whole module header included: it must compile.
#include <QObject>
#include <QtCore>

int CoreProbe() { return QString::number(QObject().children().size()).size(); }
