#pragma once

// What decoding a daemon message ends with, for comparing the session's frame decoder with the
// ordinary decode of the whole message (the decoder test and the fuzz harness):
//   const Outcome expected = ordinaryDecode(payload);
//   const Outcome decoded = outcomeOf([&] { return decoder.decode(payload); });
#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_protocol.h"
#include "utils/kiosk_exception.h"

#include <optional>

namespace kiosk::test {

// The message, or the failure's type and text.
struct Outcome {
    std::optional<MsgWrapper> message;
    QString failure;
};

template <typename Decode> Outcome outcomeOf(Decode decode) {
    try {
        return {decode(), {}};
    } catch (const KioskException& error) {
        return {std::nullopt, error.toString()};
    }
}

// The whole message parsed with the DOM and read into its records.
inline Outcome ordinaryDecode(const QByteArray& payload) {
    return outcomeOf([&] {
        simdjson::dom::parser parser;
        return MsgWrapper::fromJson(parseMessageObject(parser, payload));
    });
}

} // namespace kiosk::test
