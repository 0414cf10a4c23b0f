/*
 * Picks one IPv4 address to show for this computer. findMyIp collects the addresses of each
 * network interface in the system's order and leaves the choice to firstUsableIpv4, which works on
 * plain lists and so needs no real interfaces.
 */
#include "api/desktop/ip_address_finder.h"

#include <QNetworkInterface>

namespace kiosk {

// Nothing is awaited here: the interfaces are read synchronously on the calling thread.
QCoro::Task<QString> IpAddressFinder::findMyIp() const {
    QList<QList<QHostAddress>> addressesPerInterface;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        QList<QHostAddress> addresses;
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries())
            addresses.append(entry.ip());
        addressesPerInterface.append(addresses);
    }
    co_return firstUsableIpv4(addressesPerInterface);
}

QString IpAddressFinder::firstUsableIpv4(const QList<QList<QHostAddress>>& addressesPerInterface) {
    for (const QList<QHostAddress>& addresses : addressesPerInterface) {
        for (const QHostAddress& address : addresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() &&
                !address.isLinkLocal())
                return address.toString();
        }
    }
    return {};
}

} // namespace kiosk
