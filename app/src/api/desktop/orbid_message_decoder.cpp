#include "api/desktop/orbid_message_decoder.h"

#include "models/utils/json_record_reader.h"
#include "api/desktop/message_parser.h"

namespace kiosk {

namespace {

using simdjson::ondemand::json_type;

// The raw JSON text of a value, consuming it.
bool rawJson(simdjson::ondemand::value value, std::string_view& raw) {
    json_type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    if (type == json_type::object) {
        simdjson::ondemand::object object;
        return value.get_object().get(object) == simdjson::SUCCESS &&
               object.raw_json().get(raw) == simdjson::SUCCESS;
    }
    if (type == json_type::array) {
        simdjson::ondemand::array array;
        return value.get_array().get(array) == simdjson::SUCCESS &&
               array.raw_json().get(raw) == simdjson::SUCCESS;
    }
    raw = value.raw_json_token();
    return true;
}

// Appends "key":value to the text of an object being put together.
void appendMember(std::string& json, std::string_view key, std::string_view value) {
    if (json.size() > 1)
        json += ',';
    json += '"';
    for (const char c : key) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[(c >> 4) & 0xf];
            json += hex[c & 0xf];
        } else {
            json += c;
        }
    }
    json += "\":";
    json += value;
}

// The key and the value of the next member of an object being iterated.
bool readMember(simdjson::simdjson_result<simdjson::ondemand::field> result, std::string_view& key,
                simdjson::ondemand::value& value) {
    simdjson::ondemand::field field;
    if (std::move(result).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
        return false;
    value = field.value();
    return true;
}

// Walks an object's members once: the member named `specialKey` goes to `special` (the first one
// only: with duplicate keys the first counts, as in the ordinary decode), every other member is
// copied as it stands into `rest`, an object of its own. False when a member cannot be read or
// `special` refuses its value.
template <typename Special>
bool splitMembers(simdjson::ondemand::object object, std::string_view specialKey, std::string& rest,
                  Special&& special) {
    rest = "{";
    bool specialMet = false;
    for (auto member : object) {
        std::string_view key;
        simdjson::ondemand::value value;
        if (!readMember(member, key, value))
            return false;
        if (key == specialKey) {
            if (specialMet)
                continue;
            specialMet = true;
            if (!special(value))
                return false;
            continue;
        }
        std::string_view raw;
        if (!rawJson(value, raw))
            return false;
        appendMember(rest, key, raw);
    }
    rest += '}';
    return true;
}

} // namespace

MsgWrapper OrbidMessageDecoder::decode(const QByteArray& payload) {
    if (std::optional<MsgWrapper> message = decodeReusingFilesets(payload))
        return std::move(*message);
    m_changes.reset();
    return MsgWrapper::fromJson(parseMessageObject(m_dom, payload));
}

std::optional<MsgWrapper> OrbidMessageDecoder::decodeReusingFilesets(const QByteArray& payload) {
    m_next.clear();
    m_reused = 0;
    m_changes.emplace();
    simdjson::ondemand::document document;
    simdjson::ondemand::object root;
    if (m_onDemand
            .iterate(payload.constData(), size_t(payload.size()),
                     size_t(payload.size()) + simdjson::SIMDJSON_PADDING)
            .get(document) != simdjson::SUCCESS ||
        document.get_object().get(root) != simdjson::SUCCESS)
        return std::nullopt;

    // The message but its state, for the ordinary decode.
    std::string rest;
    std::optional<ControllerState> state;
    const bool split = splitMembers(root, "controllerState", rest, [&](simdjson::ondemand::value value) {
        simdjson::ondemand::object stateObject;
        if (value.get_object().get(stateObject) != simdjson::SUCCESS)
            return false; // null or another type: nothing for this path
        state = decodeState(stateObject);
        return state.has_value();
    });
    // Only the end of the document may follow the message.
    const char* next = nullptr;
    if (!split || !state || document.current_location().get(next) != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    std::optional<MsgWrapper> message = decodeWhole<MsgWrapper>(rest);
    if (!message)
        return std::nullopt;
    message->controllerState = std::move(state);

    m_changes->previousState = m_keptState;
    m_changes->previousCount = m_keptCount;
    m_changes->state = ++m_keptState;
    m_keptCount = message->controllerState->fileset.size();
    m_kept = std::exchange(m_next, {});
    m_keptPayload = payload;
    return message;
}

std::optional<ControllerState> OrbidMessageDecoder::decodeState(simdjson::ondemand::object object) {
    std::string rest;
    QList<KioskFileset> filesets;
    const bool split = splitMembers(object, "fileset", rest, [&](simdjson::ondemand::value value) {
        bool isNull = false;
        if (value.is_null().get(isNull) != simdjson::SUCCESS)
            return false;
        if (isNull)
            return true; // null reads as no filesets
        simdjson::ondemand::array array;
        return value.get_array().get(array) == simdjson::SUCCESS && decodeFilesets(array, filesets);
    });
    if (!split)
        return std::nullopt;
    std::optional<ControllerState> state = decodeWhole<ControllerState>(rest);
    if (state)
        state->fileset = std::move(filesets);
    return state;
}

bool OrbidMessageDecoder::decodeFilesets(simdjson::ondemand::array array, QList<KioskFileset>& records) {
    // A re-sent state lists about as many filesets as the one before.
    records.reserve(m_kept.size());
    m_next.reserve(m_kept.size());
    for (auto element : array) {
        simdjson::ondemand::object object;
        std::string_view json;
        if (element.get_object().get(object) != simdjson::SUCCESS ||
            object.raw_json().get(json) != simdjson::SUCCESS)
            return false;
        const size_t hash = qHashBits(json.data(), json.size());
        const auto kept = m_kept.constFind(hash);
        const qsizetype position = records.size();
        if (kept != m_kept.cend() && kept->json == json) {
            ++m_reused;
            if (kept->position != position)
                m_changes->positions.append(position);
            records.append(kept->record);
            m_next.insert(hash, {json, kept->record, position});
            continue;
        }
        m_changes->positions.append(position);
        // A new or changed fileset. Its bytes lie inside the payload, so the padding the parser
        // reads past them is readable.
        simdjson::dom::element root;
        simdjson::dom::object parsed;
        if (m_dom.parse(reinterpret_cast<const uint8_t*>(json.data()), json.size(), false).get(root) !=
                simdjson::SUCCESS ||
            root.get_object().get(parsed) != simdjson::SUCCESS)
            return false;
        try {
            records.append(KioskFileset::fromJson(parsed));
        } catch (const JsonDecodeException&) {
            return false;
        }
        m_next.insert(hash, {json, records.constLast(), position});
    }
    return true;
}

template <typename Record> std::optional<Record> OrbidMessageDecoder::decodeWhole(const std::string& json) {
    simdjson::dom::object object;
    if (m_dom.parse(json).get(object) != simdjson::SUCCESS)
        return std::nullopt;
    try {
        return Record::fromJson(object);
    } catch (const JsonDecodeException&) {
        return std::nullopt;
    }
}

} // namespace kiosk
