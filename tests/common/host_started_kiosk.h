#pragma once

// The kiosk started in this process as its host starts it, against orbid-sim in a scratch home:
//   test::HostStartedKiosk kiosk;
//   QVERIFY(kiosk.start());
//   ... startedKioskWindow(), kiosk.channel.invokeAppMethod(...)
#include "common/sim_process.h"
#include "common/test_support.h"
#include "host_channel.h"
#include "main_desktop.h"

#include <QCoreApplication>

namespace kiosk::test {

struct HostStartedKiosk {
    ScratchHome home;
    SimProcess sim;
    host::HostChannel channel;

    // False when the simulator did not start or the daemon's port could not be written.
    [[nodiscard]] bool start() {
        if (!sim.started() || !home.useDaemonAt(sim.kioskPort))
            return false;
        const QByteArray program = QCoreApplication::arguments().constFirst().toUtf8();
        const char* const arguments[] = {program.constData()};
        channel.connectApp(kioskAppStart(1, arguments, channel.endpoint()));
        return true;
    }
};

} // namespace kiosk::test
