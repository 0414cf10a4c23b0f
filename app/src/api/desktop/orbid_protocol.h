// The envelope of every message on the daemon link and the request/response bodies.
//
// Receiving (the frame reader hands over a simdjson object, valid only during the call):
//   MsgWrapper msg = MsgWrapper::fromJson(object);   // throws JsonDecodeException
//   switch (msg.msgType) { case MsgType::security: use(*msg.security); ... }
// Sending:
//   MsgWrapper msg;
//   msg.msgType = MsgType::installReq;
//   msg.installReq = InstallRequest{{fileset}};
//   co_await frameWriter.send(msg);                   // or msg.toJsonText() for the compact text
// Log lines: enumLogText(msg.msgType) gives "MsgType.security".
#pragma once

#include "api/desktop/orbid_protocol_types.h"

#include <QJsonObject>

namespace kiosk {

enum class MsgType {
    controllerState,
    uninstallReq,
    installReq,
    reinstallReq,
    security,
    getUserNotificationsReq,
    getUserNotificationsResp,
    ackUserNotificationReq,
    newUserNotifications,
    clientStatusReq,
    clientStatusResp,
    verifyReq,
};

template <> struct EnumInfo<MsgType> {
    using E = MsgType;
    static constexpr std::string_view typeName = "MsgType";
    static constexpr std::array<EnumEntry<E>, 12> entries{{
        {"controllerState", E::controllerState, "controllerState"},
        {"uninstallReq", E::uninstallReq, "uninstallReq"},
        {"installReq", E::installReq, "installReq"},
        {"reinstallReq", E::reinstallReq, "reinstallReq"},
        {"security", E::security, "security"},
        {"getUserNotificationsReq", E::getUserNotificationsReq, "getUserNotificationsReq"},
        {"getUserNotificationsResp", E::getUserNotificationsResp, "getUserNotificationsResp"},
        {"ackUserNotificationReq", E::ackUserNotificationReq, "ackUserNotificationReq"},
        {"newUserNotifications", E::newUserNotifications, "newUserNotifications"},
        {"clientStatusReq", E::clientStatusReq, "clientStatusReq"},
        {"clientStatusResp", E::clientStatusResp, "clientStatusResp"},
        {"verifyReq", E::verifyReq, "verifyReq"},
    }};
};

// Unknown texts read as controllerState.
MsgType msgTypeFromString(std::string_view text);
std::optional<std::string_view> msgTypeToString(MsgType value);

// Body of the install, uninstall and reinstall requests: the filesets, each the complete record as
// last received in a controller state. The type parameter only keeps the three requests apart.
template <MsgType Type> struct FilesetsRequest {
    QList<KioskFileset> filesets;

    static FilesetsRequest fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const FilesetsRequest&) const = default;
};
using InstallRequest = FilesetsRequest<MsgType::installReq>;
using UninstallRequest = FilesetsRequest<MsgType::uninstallReq>;
using ReinstallRequest = FilesetsRequest<MsgType::reinstallReq>;

// The client identity for the management server. Secrets: kept in memory only, never logged.
struct Security {
    QString certificate; // PEM
    QString privateKey;  // PEM

    static Security fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const Security&) const = default;
};

struct ClientStatusRequest {
    qint64 requestId = 0;

    void toJson(JsonOutput& out) const;
    bool operator==(const ClientStatusRequest&) const = default;
};

struct ClientStatusResponse {
    qint64 requestId = 0;
    // "clientStatusJson" decoded; its top level must be an object.
    QJsonObject clientStatus;

    static ClientStatusResponse fromJson(simdjson::dom::object object);
    bool operator==(const ClientStatusResponse&) const = default;
};

struct GetUserNotificationsRequest {
    qint64 requestId = 0;
    QString username;

    void toJson(JsonOutput& out) const;
    bool operator==(const GetUserNotificationsRequest&) const = default;
};

struct UserNotificationMessage {
    qint64 messageId = 0;
    QString jsonMessage; // a JSON document in a text, decoded by the notifications screen

    static UserNotificationMessage fromJson(simdjson::dom::object object);
    bool operator==(const UserNotificationMessage&) const = default;
};

struct GetUserNotificationsResponse {
    QList<UserNotificationMessage> notifications;
    qint64 requestId = 0;

    static GetUserNotificationsResponse fromJson(simdjson::dom::object object);
    bool operator==(const GetUserNotificationsResponse&) const = default;
};

struct AckUserNotificationRequest {
    QString username;
    qint64 messageId = 0;

    void toJson(JsonOutput& out) const;
    bool operator==(const AckUserNotificationRequest&) const = default;
};

struct MsgWrapper {
    MsgType msgType = MsgType::controllerState;
    std::optional<ControllerState> controllerState;
    std::optional<UninstallRequest> uninstallReq;
    std::optional<InstallRequest> installReq;
    std::optional<ReinstallRequest> reinstallReq;
    std::optional<Security> security;
    std::optional<GetUserNotificationsRequest> getUserNotificationsReq;
    std::optional<GetUserNotificationsResponse> getUserNotificationsResp;
    std::optional<AckUserNotificationRequest> ackUserNotificationReq;
    std::optional<ClientStatusRequest> clientStatusReq;
    std::optional<ClientStatusResponse> clientStatusResp;

    // Every body present is decoded, whatever msgType says. "newUserNotifications" must be an
    // object when present; nothing of it is kept.
    static MsgWrapper fromJson(simdjson::dom::object object);
    // The nine keys the kiosk writes, in wire order, absent bodies as null.
    void toJson(JsonOutput& out) const;
    // Compact UTF-8 JSON text of toJson, as it goes on the wire.
    QByteArray toJsonText() const;
    bool operator==(const MsgWrapper&) const = default;
};

} // namespace kiosk
