#include "app/pluginhost/CommandGuard.h"
#include "platform/dialogs/Dialogs.h"
#include "pluginapi/PluginErrors.h"

bool RunGuarded(const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EMarrowbyError& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("?");
    }
    // Shown outside the handler, so an error box that throws in turn cannot escape.
    try {
        Dialogs().MessageDlg(message, TMsgDlgType::Error, mbOK);
    } catch (...) {
    }
    return false;
}
