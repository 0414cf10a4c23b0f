// One daemon message payload: the envelope and every body it carries (the controller state with
// its filesets, the notification texts) are decoded as the session decodes them. Whatever decodes
// must encode to JSON that decodes to the same record: the kiosk sends filesets back as received.

#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_protocol.h"
#include "models/utils/json_record_reader.h"
#include "fuzz_support.h"
#include "models/notification_model.h"

namespace {

using namespace kiosk;

// What a message reads as once written: the bodies the kiosk only receives are not written, and a
// tracking state text outside the map (no value) is written as null, which reads as untracked.
MsgWrapper asWritten(MsgWrapper message) {
    message.getUserNotificationsResp.reset();
    message.clientStatusResp.reset();
    if (message.controllerState && !message.controllerState->trackingState)
        message.controllerState->trackingState = TrackingState::untracked;
    return message;
}

void decodeNotificationTexts(const MsgWrapper& message) {
    if (!message.getUserNotificationsResp)
        return;
    for (const UserNotificationMessage& notification : message.getUserNotificationsResp->notifications) {
        try {
            checkedNotificationId(notification.messageId);
            NotificationModel::fromJson(notification.jsonMessage);
        } catch (const InvalidNotificationException&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kiosk::fuzz::logEverything();
    if (size > size_t(kMaxPayloadLength))
        return 0;
    const QByteArray payload = kiosk::fuzz::paddedCopy(data, size);
    OrbidKioskMessageParser parser;
    MsgWrapper decoded;
    try {
        decoded = MsgWrapper::fromJson(parser.parseMessage(qint32(size), payload));
    } catch (const InvalidMessage&) {
        return 0;
    } catch (const JsonDecodeException&) {
        return 0;
    }
    decodeNotificationTexts(decoded);
    if (decoded.controllerState)
        (void)decoded.controllerState->toLogText();

    const QByteArray encoded = decoded.toJsonText();
    const QByteArray reread = kiosk::fuzz::paddedCopy(reinterpret_cast<const uint8_t*>(encoded.constData()),
                                                      size_t(encoded.size()));
    OrbidKioskMessageParser rereader;
    MsgWrapper again;
    try {
        again = MsgWrapper::fromJson(rereader.parseMessage(qint32(reread.size()), reread));
    } catch (const KioskException& error) {
        kiosk::fuzz::fuzzFailure("an encoded message does not decode", error.toString().toUtf8() + '\n' + encoded);
    }
    if (!(again == asWritten(decoded)))
        kiosk::fuzz::fuzzFailure("decode, encode, decode changes the message",
                                 "encoded:\n" + encoded + "\nencoded again:\n" + asWritten(again).toJsonText());
    return 0;
}
