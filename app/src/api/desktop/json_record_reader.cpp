#include "api/desktop/json_record_reader.h"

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

} // namespace

void JsonRecordReader::fail(std::string_view key, const QString& problem) const {
    throw JsonDecodeException(QStringLiteral("%1.%2: %3")
                                  .arg(QLatin1StringView(m_recordName),
                                       QString::fromUtf8(key.data(), qsizetype(key.size())), problem));
}

JsonRecordReader::JsonRecordReader(simdjson::dom::object object, const char* recordName,
                                   const JsonRecordKeys& keys)
    : m_object(object), m_recordName(recordName), m_keys(&keys) {
    uint32_t found = 0;
    for (const simdjson::dom::key_value_pair field : object) {
        const int index = keys.indexOf(field.key);
        // Of duplicate keys the first is kept, as a search of the object would find it.
        if (index < 0 || found & (1u << index))
            continue;
        found |= 1u << index;
        m_values[size_t(index)].value = field.value;
    }
    m_found = found;
}

std::optional<element> JsonRecordReader::searchValue(std::string_view key) const {
    element value;
    if (m_object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    return value;
}

void JsonRecordReader::failUnlistedKey(std::string_view key) const {
    qFatal("%s reads the key \"%.*s\" missing from its key list", m_recordName, int(key.size()), key.data());
}

void JsonRecordReader::failType(std::string_view key, element value, const char* what) const {
    if (value.type() == element_type::UINT64)
        fail(key, QStringLiteral("integer out of range"));
    fail(key, QStringLiteral("expected %1, found %2").arg(QLatin1StringView(what), describeType(value.type())));
}

qint64 JsonRecordReader::requiredInteger(std::string_view key) const {
    const auto value = optionalInteger(key);
    // A value of another type has already thrown in optionalInteger, so only absent or null gets
    // here.
    if (!value)
        fail(key, QStringLiteral("required integer is missing"));
    return *value;
}

std::optional<QString> JsonRecordReader::optionalText(std::string_view key) const {
    const auto text = optionalTextView(key);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(text->data(), qsizetype(text->size()));
}

QString JsonRecordReader::textOr(std::string_view key, const QString& defaultValue) const {
    return optionalText(key).value_or(defaultValue);
}

std::string_view JsonRecordReader::requiredTextView(std::string_view key) const {
    const auto text = optionalTextView(key);
    if (!text)
        fail(key, QStringLiteral("required text is missing"));
    return *text;
}

std::optional<QByteArray> JsonRecordReader::optionalBytes(std::string_view key) const {
    const auto text = optionalTextView(key);
    if (!text)
        return std::nullopt;
    return QByteArray(text->data(), qsizetype(text->size()));
}

simdjson::dom::object JsonRecordReader::requiredObject(std::string_view key) const {
    const auto object = optionalObject(key);
    if (!object)
        fail(key, QStringLiteral("required object is missing"));
    return *object;
}

simdjson::dom::object JsonRecordReader::elementAsObject(std::string_view key, element value) const {
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS)
        fail(key,
             QStringLiteral("expected a list of objects, found %1 in it").arg(describeType(value.type())));
    return object;
}

} // namespace kiosk
