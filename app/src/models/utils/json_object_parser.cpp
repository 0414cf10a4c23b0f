#include "models/utils/json_object_parser.h"

namespace kiosk {

simdjson::dom::object parseJsonObject(simdjson::dom::parser& parser, QByteArrayView json) {
    simdjson::dom::element root;
    // The parser copies the text into its own padded buffer, with memcpy, which must not be handed
    // a null pointer even for no bytes (an empty text's view has none).
    const char* text = json.isNull() ? "" : json.data();
    const auto error = parser.parse(reinterpret_cast<const uint8_t*>(text), size_t(json.size())).get(root);
    if (error != simdjson::SUCCESS)
        throw JsonDecodeException(QString::fromLatin1(simdjson::error_message(error)));
    simdjson::dom::object object;
    if (root.get(object) != simdjson::SUCCESS)
        throw JsonDecodeException(QStringLiteral("the root is not a JSON object"));
    return object;
}

} // namespace kiosk
