#include "main_desktop.h"

namespace kiosk {

void startApp(const QStringList& arguments) {
    Q_UNUSED(arguments);
}

} // namespace kiosk
