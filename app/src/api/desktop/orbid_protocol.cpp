/*
 * Reads and writes the messages exchanged with the daemon as JSON. Incoming objects enter through
 * MsgWrapper::fromJson, which walks the members once and hands each nested object to the fromJson
 * of its record. Outgoing ones start at MsgWrapper::toJsonText, whose writer is passed down
 * through the toJson methods, each adding its own part to the same output. The two directions
 * cover different members, so a message that is written and read back does not keep all its parts.
 */
#include "api/desktop/orbid_protocol.h"

#include "models/utils/json_record_reader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace kiosk {

// Text that is not among the entries yields controllerState rather than an error, so that result
// alone does not prove that a state was sent.
MsgType msgTypeFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<MsgType>::entries, text, MsgType::controllerState);
}

std::optional<std::string_view> msgTypeToString(MsgType value) {
    return mapKeyOfValue(EnumInfo<MsgType>::entries, value);
}

// ---- FilesetsRequest ----

template <MsgType Type> FilesetsRequest<Type> FilesetsRequest<Type>::fromJson(simdjson::dom::object object) {
    // The Type parameter has no influence on the JSON: install, uninstall and reinstall requests
    // share one shape, and only the member of MsgWrapper that holds them tells them apart.
    return {.filesets = JsonRecordReader(object, "FilesetsRequest").listOr<KioskFileset>("filesets")};
}

template <MsgType Type> void FilesetsRequest<Type>::toJson(JsonOutput& out) const {
    out.startObject();
    out.listField("filesets", filesets);
    out.endObject();
}

// The member templates are defined in this source file, so other sources can link only against the
// types instantiated here. Another request type needs its own line.
template struct FilesetsRequest<MsgType::installReq>;
template struct FilesetsRequest<MsgType::uninstallReq>;
template struct FilesetsRequest<MsgType::reinstallReq>;

// ---- Security ----

Security Security::fromJson(simdjson::dom::object object) {
    const JsonRecordReader in(object, "Security");
    // Neither text is required; each has a null QString as its fallback.
    return {.certificate = in.textOr("certificate", QString()),
            .privateKey = in.textOr("privateKey", QString())};
}

void Security::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("certificate", certificate);
    out.field("privateKey", privateKey);
    out.endObject();
}

// ---- Client status ----

void ClientStatusRequest::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("requestId", requestId);
    out.endObject();
}

ClientStatusResponse ClientStatusResponse::fromJson(simdjson::dom::object object) {
    const JsonRecordReader in(object, "ClientStatusResponse");
    ClientStatusResponse response;
    response.requestId = in.requiredInteger("requestId");
    // The status is a JSON document carried inside a JSON string, so it is parsed a second time:
    // the text {"a":1} becomes an object whose member a is 1.
    const std::string_view statusJson = in.requiredTextView("clientStatusJson");
    QJsonParseError error;
    // fromRawData wraps the bytes without copying them, so statusJson must stay valid until the
    // parse is over. The resulting document owns its data.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(statusJson.data(), qsizetype(statusJson.size())), &error);
    if (error.error != QJsonParseError::NoError)
        in.fail("clientStatusJson", QStringLiteral("not a JSON document: ") + error.errorString());
    // A text such as [1] parses without error, yet object() would then return an empty object and
    // hide the mismatch.
    if (!document.isObject())
        in.fail("clientStatusJson", QStringLiteral("the document is not a JSON object"));
    response.clientStatus = document.object();
    return response;
}

// ---- User notifications ----

void GetUserNotificationsRequest::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("requestId", requestId);
    out.field("username", username);
    out.endObject();
}

UserNotificationMessage UserNotificationMessage::fromJson(simdjson::dom::object object) {
    const JsonRecordReader in(object, "UserNotificationMessage");
    return {.messageId = in.integerOr("messageId", 0), .jsonMessage = in.textOr("jsonMessage", QString())};
}

GetUserNotificationsResponse GetUserNotificationsResponse::fromJson(simdjson::dom::object object) {
    const JsonRecordReader in(object, "GetUserNotificationsResponse");
    // Here requestId falls back to 0, whereas ClientStatusResponse requires its own.
    return {
        .notifications = in.listOr<UserNotificationMessage>("notifications"),
        .requestId = in.integerOr("requestId", 0),
    };
}

void AckUserNotificationRequest::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("username", username);
    out.field("messageId", messageId);
    out.endObject();
}

// ---- MsgWrapper ----

MsgWrapper MsgWrapper::fromJson(simdjson::dom::object object) {
    // The table is constexpr because its lookups serve as case labels below. A new incoming member
    // needs both a name here and a case.
    static constexpr JsonRecordKeys keys{
        "msgType",  "controllerState",          "uninstallReq",         "installReq",      "reinstallReq",
        "security", "getUserNotificationsResp", "newUserNotifications", "clientStatusResp"};
    MsgWrapper message;
    JsonFieldReader in("MsgWrapper", keys);
    // Nothing compares msgType with the records that arrive, so callers must check that the
    // optional they want is set.
    in.readFields(object, [&](int key, const JsonField& field) {
        switch (key) {
        case keys["msgType"]: message.msgType = msgTypeFromString(field.textView()); break;
        case keys["controllerState"]: message.controllerState = ControllerState::fromJson(field.object()); break;
        case keys["uninstallReq"]: message.uninstallReq = UninstallRequest::fromJson(field.object()); break;
        case keys["installReq"]: message.installReq = InstallRequest::fromJson(field.object()); break;
        case keys["reinstallReq"]: message.reinstallReq = ReinstallRequest::fromJson(field.object()); break;
        case keys["security"]: message.security = Security::fromJson(field.object()); break;
        case keys["getUserNotificationsResp"]:
            message.getUserNotificationsResp = GetUserNotificationsResponse::fromJson(field.object());
            break;
        // Carries nothing, but a value that is not an object is still a malformed message.
        case keys["newUserNotifications"]: field.object(); break;
        case keys["clientStatusResp"]: message.clientStatusResp = ClientStatusResponse::fromJson(field.object()); break;
        }
    });
    // Checked after the walk, since members may come in any order. A missing msgType is refused,
    // while an unknown one was already mapped to controllerState.
    in.require(keys["msgType"], "text");
    return message;
}

void MsgWrapper::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("msgType", msgTypeToString(msgType));
    out.recordField("controllerState", controllerState);
    out.recordField("installReq", installReq);
    out.recordField("uninstallReq", uninstallReq);
    out.recordField("reinstallReq", reinstallReq);
    out.recordField("security", security);
    out.recordField("getUserNotificationsReq", getUserNotificationsReq);
    out.recordField("ackUserNotificationReq", ackUserNotificationReq);
    out.recordField("clientStatusReq", clientStatusReq);
    out.endObject();
}

QByteArray MsgWrapper::toJsonText() const {
    JsonTextWriter out;
    toJson(out);
    return out.text();
}

} // namespace kiosk
