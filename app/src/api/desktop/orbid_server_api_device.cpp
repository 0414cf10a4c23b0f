// The session's device information for the information screen.

#include "api/desktop/client_status.h"
#include "api/desktop/orbid_server_api.h"
#include "models/desktop_information_model.h"

namespace kiosk {

QCoro::Task<DesktopInformationModel>
OrbidServerApi::getDesktopGeneralInformation(std::shared_ptr<CancelToken> token) {
    // While the socket is down, the last complete model is served as a copy, without looking at
    // the token. If no call has succeeded yet, the code goes on and asks the daemon, so the caller
    // may get that failure.
    if (!m_socketConnected && m_desktopInformation)
        co_return DesktopInformationModel(*m_desktopInformation);

    OrbidAppConfiguration configuration;
    QJsonObject clientStatus;
    try {
        configuration = co_await getConfiguration();
        clientStatus = co_await _fetchClientStatus();
    } catch (...) {
        // A screen that has gone away sees its cancellation, whatever else went wrong.
        if (token)
            token->throwIfCancelled();
        throw;
    }
    // The waits above may also succeed after the screen has gone, so cancellation is checked on
    // this path too.
    if (token)
        token->throwIfCancelled();

    DesktopInformationModel model;
    // Boosters that are not set are skipped, so the list can be shorter than the configured one;
    // host "b1" with port 80 becomes "b1:80".
    for (const BoosterConfig& booster : configuration.boosters)
        if (booster.isSet())
            model.boosterAddresses.append(QStringLiteral("%1:%2").arg(booster.host).arg(booster.port));
    model.serverAddress = QStringLiteral("%1:%2").arg(configuration.server).arg(configuration.primaryPort);
    model.clientName = requiredText(clientStatus, QStringLiteral("clientName"));
    model.currentStatus = requiredText(clientStatus, QStringLiteral("currentStatus"));
    model.connectedToServer = requiredFlag(clientStatus, QStringLiteral("connectedToServer"));
    model.updatesFound = requiredFlag(clientStatus, QStringLiteral("updatesFound"));
    // Other work can run during this wait; the model is still local, so nobody sees it half
    // filled.
    model.ipAddress = co_await m_ipAddressFinder.findMyIp();
    model.clientVersion = getVersion(clientStatus);
    model.clientPlatform = requiredText(clientStatus, QStringLiteral("platform"));
    model.modelNumber = requiredInteger(clientStatus, QStringLiteral("modelNumber"));
    model.isArchived = requiredFlag(clientStatus, QStringLiteral("isArchived"));
    model.tickleInterval = configuration.tickleInterval;
    model.fileCheckInterval = configuration.fileCheckInterval;
    model.lastSuccessfulConnection = getLastConnected(clientStatus);

    // Stored only once every field is filled: an exception further up leaves the previous model in
    // place for the next disconnected call.
    m_desktopInformation = std::make_shared<const DesktopInformationModel>(model);
    co_return model;
}

} // namespace kiosk
