#include "models/utils/json_record_reader.h"

namespace kiosk {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

QString describeType(element_type type) {
    switch (type) {
    case element_type::ARRAY:
        return QStringLiteral("a list");
    case element_type::OBJECT:
        return QStringLiteral("an object");
    case element_type::INT64:
    case element_type::UINT64:
        return QStringLiteral("an integer");
    case element_type::DOUBLE:
        return QStringLiteral("a floating-point number");
    case element_type::STRING:
        return QStringLiteral("a text");
    case element_type::BOOL:
        return QStringLiteral("a flag");
    case element_type::NULL_VALUE:
        return QStringLiteral("null");
    }
    return QStringLiteral("an unknown value");
}

[[noreturn]] void failDecoding(const char* recordName, std::string_view key, const QString& problem) {
    throw JsonDecodeException(QStringLiteral("%1.%2: %3")
                                  .arg(QLatin1StringView(recordName),
                                       QString::fromUtf8(key.data(), qsizetype(key.size())), problem));
}

} // namespace

void JsonField::fail(const QString& problem) const {
    failDecoding(m_recordName, m_key, problem);
}

void JsonField::failType(const char* what) const {
    if (m_value.type() == element_type::UINT64)
        fail(QStringLiteral("integer out of range"));
    fail(QStringLiteral("expected %1, found %2").arg(QLatin1StringView(what), describeType(m_value.type())));
}

simdjson::dom::object JsonField::elementAsObject(element value) const {
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS)
        fail(QStringLiteral("expected a list of objects, found %1 in it").arg(describeType(value.type())));
    return object;
}

void JsonFieldReader::require(int key, const char* what) const {
    if (!has(key))
        failDecoding(m_recordName, m_keys.name(key), QStringLiteral("required %1 is missing").arg(QLatin1StringView(what)));
}

std::optional<JsonField> JsonRecordReader::optionalField(std::string_view key) const {
    element value;
    if (m_object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    return JsonField(m_recordName, key, value);
}

void JsonRecordReader::fail(std::string_view key, const QString& problem) const {
    failDecoding(m_recordName, key, problem);
}

qint64 JsonRecordReader::requiredInteger(std::string_view key) const {
    const auto value = optionalInteger(key);
    if (!value)
        fail(key, QStringLiteral("required integer is missing"));
    return *value;
}

std::string_view JsonRecordReader::requiredTextView(std::string_view key) const {
    const auto text = optionalTextView(key);
    if (!text)
        fail(key, QStringLiteral("required text is missing"));
    return *text;
}

} // namespace kiosk
