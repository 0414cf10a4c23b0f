#pragma once

// SIGTERM (how a desktop session ends the kiosk at logout), SIGINT and SIGHUP end the kiosk like a
// quit from inside: the signal handler only writes the signal's number into a pipe; the event loop
// reads it, logs it and quits, so everything that runs on an ordinary way out (the log's last
// write among it) runs. A second signal after that ends the process at once.
//
//   quitOnTerminationSignals();   // once, with the application object made
//   return QCoreApplication::exec();

namespace kiosk {

void quitOnTerminationSignals();

} // namespace kiosk
