#pragma once

// This computer's own address for the information screen.
//
//   QString address = co_await IpAddressFinder().findMyIp();   // "192.168.1.20", or "" when offline

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QString>

namespace kiosk {

class IpAddressFinder {
public:
    // The first IPv4 address of the first interface, in the system's order, that has one besides
    // loopback and link-local addresses; "" when none has.
    QCoro::Task<QString> findMyIp() const;

    // The same choice over each interface's addresses, in interface order.
    static QString firstUsableIpv4(const QList<QList<QHostAddress>>& addressesPerInterface);
};

} // namespace kiosk
