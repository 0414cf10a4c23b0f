// One daemon message payload: the envelope and every body it carries (the controller state with
// its filesets, the notification texts) are decoded as the session decodes them. Whatever decodes
// must encode to JSON that decodes to the same record: the kiosk sends filesets back as received.
// The session's frame decoder must read what the ordinary decode reads, or fail with its text:
// fresh, and again after the same bytes, after a state whose filesets it may reuse and after one
// that differs from it within a fileset.

#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_message_decoder.h"
#include "api/desktop/orbid_protocol.h"
#include "models/utils/json_record_reader.h"
#include "fuzz_support.h"
#include "../protocol/decode_outcome.h"
#include "models/notification_model.h"

namespace {

using namespace kiosk;
using test::Outcome;
using test::ordinaryDecode;
using test::outcomeOf;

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

void checkSame(const Outcome& expected, const Outcome& decoded, const char* when) {
    if (expected.failure != decoded.failure || expected.message.has_value() != decoded.message.has_value() ||
        (expected.message && !(*expected.message == *decoded.message)))
        kiosk::fuzz::fuzzFailure(when, "expected: " + expected.failure.toUtf8() + "\ndecoded: " +
                                           decoded.failure.toUtf8());
}

// The input with a fileset put in front of its first fileset list: as the state before, it moves
// each of the input's filesets one place, so they are found by their bytes.
QByteArray stateBefore(const QByteArray& payload) {
    QByteArray before = payload;
    const qsizetype list = payload.indexOf("\"fileset\":[");
    if (list >= 0)
        before.insert(list + 11, R"({"kioskInfo":{"title":"before"}},)");
    return kiosk::fuzz::paddedCopy(reinterpret_cast<const uint8_t*>(before.constData()), size_t(before.size()));
}

// The input with its first fileset information given a title in front: as the state before, it
// differs from the input within that fileset only, which the decoder then reads alone.
QByteArray stateWithinBefore(const QByteArray& payload) {
    QByteArray before = payload;
    const qsizetype info = payload.indexOf("\"kioskInfo\":{");
    if (info >= 0)
        before.insert(info + 13, R"("title":"before",)");
    return kiosk::fuzz::paddedCopy(reinterpret_cast<const uint8_t*>(before.constData()), size_t(before.size()));
}

void checkSessionDecoder(const QByteArray& payload) {
    const Outcome expected = ordinaryDecode(payload);
    OrbidMessageDecoder decoder;
    checkSame(expected, outcomeOf([&] { return decoder.decode(payload); }), "the frame decoder reads otherwise");
    checkSame(expected, outcomeOf([&] { return decoder.decode(payload); }),
              "the frame decoder reads the same bytes again otherwise");
    OrbidMessageDecoder primed;
    const QByteArray before = stateBefore(payload);
    (void)outcomeOf([&] { return primed.decode(before); });
    checkSame(expected, outcomeOf([&] { return primed.decode(payload); }),
              "the frame decoder reads otherwise after a state before");
    OrbidMessageDecoder primedWithin;
    const QByteArray within = stateWithinBefore(payload);
    (void)outcomeOf([&] { return primedWithin.decode(within); });
    checkSame(expected, outcomeOf([&] { return primedWithin.decode(payload); }),
              "the frame decoder reads otherwise after a state that differs within a fileset");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kiosk::fuzz::logEverything();
    if (size > size_t(kMaxPayloadLength))
        return 0;
    const QByteArray payload = kiosk::fuzz::paddedCopy(data, size);
    checkSessionDecoder(payload);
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
