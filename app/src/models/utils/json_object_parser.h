#pragma once

// Whole JSON documents whose root must be an object (the branding file, a notification's text).
//
//   simdjson::dom::parser parser;                       // owns the parsed document
//   simdjson::dom::object root = parseJsonObject(parser, bytes);

#include "models/utils/json_record_reader.h"

#include <QByteArrayView>
#include <simdjson.h>

namespace kiosk {

// Throws JsonDecodeException with the decoder's error text (malformed UTF-8 included), or when the
// root is not an object. The result stays valid until the parser parses again or dies.
simdjson::dom::object parseJsonObject(simdjson::dom::parser& parser, QByteArrayView json);

} // namespace kiosk
