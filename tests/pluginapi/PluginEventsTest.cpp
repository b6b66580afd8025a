/*
 * Sends plug-in events to a recording object and checks their numbers and text, then throws an
 * error and reads its message back.
 */
#include "pluginapi/PlugInInterface.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

namespace {
// A window stand-in that records what it receives.
class Receiver : public QObject {
public:
    QList<int> types;
    QString text;
    bool event(QEvent* e) override
    {
        types << int(e->type());
        // Information is read for this number alone, since the value-changed event below is built
        // without one.
        if (e->type() == QEvent::Type(WM_PLUGININFORMATION))
            text = static_cast<TPluginEvent*>(e)->Information->Text;
        return true;
    }
};
}

TEST(PluginEvents, AreDeliveredSynchronouslyWithTheirNumbers)
{
    Receiver r;
    TInformationGenerate info;
    info.Text = QStringLiteral("ligne");
    TPluginEvent progress(WM_PLUGININFORMATION, &info);
    // sendEvent runs the receiver before it returns and takes no ownership, so the event and info
    // can live on the stack.
    QCoreApplication::sendEvent(&r, &progress);
    TPluginEvent changed(WM_PLUGINVALUECHANGED);
    QCoreApplication::sendEvent(&r, &changed);
    // Literal numbers instead of the constants make a renumbering fail here.
    EXPECT_EQ(r.types, (QList<int>{2027, 2025}));
    EXPECT_EQ(r.text, QStringLiteral("ligne"));
}

TEST(PluginErrors, CarryTheirMessage)
{
    try {
        throw EMarrowbyError(QStringLiteral("Plugin Inconnu"));
    } catch (const EMarrowbyError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Plugin Inconnu"));
    }
}
