// The management server's web interface: the three requests of the session.
#include "models/utils/json_record_reader.h"
#include "api/desktop/orbid_server_api.h"
#include "api/handle_request_error.h"
#include "models/information_screen_model.h"
#include "models/organization_information_model.h"
#include "models/vpp_invites_model.h"

namespace kiosk {

namespace {

const QString serverUrlNotKnown = QStringLiteral("Server URL not known");

// "https://" + server + ":" + the state's server port, or none while no URL can be built: no state
// yet, or one without inventorySettings or without serverSslPort.
std::optional<QString> serverBase(const std::optional<ControllerState>& state,
                                  const OrbidAppConfiguration& configuration) {
    if (!state || !state->inventorySettings || !state->inventorySettings->serverSslPort)
        return std::nullopt;
    return QStringLiteral("https://%1:%2")
        .arg(configuration.server)
        .arg(*state->inventorySettings->serverSslPort);
}

// The URL of one of this device's resources; none also when the state names no device.
std::optional<QUrl> deviceUrl(const std::optional<ControllerState>& state,
                              const OrbidAppConfiguration& configuration, const QString& resource) {
    const std::optional<QString> base = serverBase(state, configuration);
    if (!base || !state->deviceId)
        return std::nullopt;
    // An empty id, "." and ".." are no path segment (URL parsers resolve the dots, encoded or not,
    // and a request for ".." would reach another path of the server): they name no resource.
    const QString& id = *state->deviceId;
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    // Encoded as one path segment, so no device id can reach another path of the server.
    const QString deviceId = QString::fromLatin1(QUrl::toPercentEncoding(*state->deviceId));
    return QUrl(*base + QStringLiteral("/kiosk/v2/desktop/") + deviceId + QLatin1Char('/') + resource);
}

// Fetches url and decodes its JSON object with Model::fromJson. An answer the record cannot be
// read from counts as a bad format, like malformed JSON.
template <typename Model>
QCoro::Task<Model> fetchModel(OrbidServerApi& api, QUrl url, std::shared_ptr<CancelToken> token) {
    const JsonObjectBody body = co_await handleRequestErrors(
        api.httpClient().getJsonObject(url, std::move(token)), api.deviceLockedState());
    try {
        co_return Model::fromJson(body.object);
    } catch (const JsonDecodeException& error) {
        logger().e(QStringLiteral("Failed to parse response of URL: ") + url.toString(), error);
    }
    throw ServerApiBadFormatException();
}

} // namespace

QCoro::Task<InformationScreenModel>
OrbidServerApi::getGeneralInformation(std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(token);
    co_await securityReceivedOrCancelled(token);
    const OrbidAppConfiguration configuration = co_await getConfiguration();
    const std::optional<QUrl> url =
        deviceUrl(m_controllerState, configuration, QStringLiteral("information"));
    if (!url)
        throw ServerApiException(serverUrlNotKnown);
    co_return co_await fetchModel<InformationScreenModel>(*this, *url, std::move(token));
}

QCoro::Task<VppInvitesModel> OrbidServerApi::getVppInvites(std::shared_ptr<CancelToken> token) {
    co_await stateReceivedOrCancelled(token);
    co_await securityReceivedOrCancelled(token);
    const OrbidAppConfiguration configuration = co_await getConfiguration();
    const std::optional<QUrl> url =
        deviceUrl(m_controllerState, configuration, QStringLiteral("users-to-invite"));
    if (!url)
        co_return emptyVppInvites();
    co_return co_await fetchModel<VppInvitesModel>(*this, *url, std::move(token));
}

QCoro::Task<OrganizationInformationModel> OrbidServerApi::getOrganizationInformation() {
    co_await securityReceivedOrCancelled({});
    const OrbidAppConfiguration configuration = co_await getConfiguration();
    const std::optional<QString> base = serverBase(m_controllerState, configuration);
    if (!base)
        throw ServerApiException(serverUrlNotKnown);
    co_return co_await fetchModel<OrganizationInformationModel>(
        *this, QUrl(*base + QStringLiteral("/api/organization_info")), {});
}

} // namespace kiosk
