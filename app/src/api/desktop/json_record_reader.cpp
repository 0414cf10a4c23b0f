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
    for (const simdjson::dom::key_value_pair field : object) {
        const int index = keys.indexOf(field.key);
        // Of duplicate keys the first is kept, as a search of the object would find it.
        if (index < 0 || m_found & (1u << index))
            continue;
        m_found |= 1u << index;
        m_values[size_t(index)].value = field.value;
    }
}

std::optional<element> JsonRecordReader::optionalValue(std::string_view key) const {
    element value;
    if (m_keys) {
        const int index = m_keys->indexOf(key);
        if (index < 0)
            qFatal("%s reads the key \"%.*s\" missing from its key list", m_recordName, int(key.size()),
                   key.data());
        if (!(m_found & (1u << index)))
            return std::nullopt;
        value = m_values[size_t(index)].value;
    } else if (m_object.at_key(key).get(value) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    if (value.is_null())
        return std::nullopt;
    return value;
}

namespace {

// Reads value as T or reports "expected <what>, found <type>".
template <typename T>
T readAs(const JsonRecordReader& reader, std::string_view key, element value, const char* what) {
    T result;
    if (value.get(result) != simdjson::SUCCESS) {
        if (value.type() == element_type::UINT64)
            reader.fail(key, QStringLiteral("integer out of range"));
        reader.fail(
            key,
            QStringLiteral("expected %1, found %2").arg(QLatin1StringView(what), describeType(value.type())));
    }
    return result;
}

} // namespace

std::optional<qint64> JsonRecordReader::optionalInteger(std::string_view key) const {
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    return readAs<int64_t>(*this, key, *value, "an integer");
}

qint64 JsonRecordReader::integerOr(std::string_view key, qint64 defaultValue) const {
    return optionalInteger(key).value_or(defaultValue);
}

qint64 JsonRecordReader::requiredInteger(std::string_view key) const {
    const auto value = optionalInteger(key);
    if (!value)
        fail(key, QStringLiteral("required integer is missing"));
    return *value;
}

std::optional<double> JsonRecordReader::optionalNumber(std::string_view key) const {
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    // Integers are accepted too and held as floating point.
    return readAs<double>(*this, key, *value, "a number");
}

std::optional<bool> JsonRecordReader::optionalFlag(std::string_view key) const {
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    return readAs<bool>(*this, key, *value, "a flag");
}

std::optional<std::string_view> JsonRecordReader::optionalTextView(std::string_view key) const {
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    return readAs<std::string_view>(*this, key, *value, "a text");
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

std::optional<simdjson::dom::object> JsonRecordReader::optionalObject(std::string_view key) const {
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    return readAs<simdjson::dom::object>(*this, key, *value, "an object");
}

simdjson::dom::object JsonRecordReader::requiredObject(std::string_view key) const {
    const auto object = optionalObject(key);
    if (!object)
        fail(key, QStringLiteral("required object is missing"));
    return *object;
}

std::optional<simdjson::dom::array> JsonRecordReader::optionalArray(std::string_view key) const {
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    return readAs<simdjson::dom::array>(*this, key, *value, "a list");
}

simdjson::dom::object JsonRecordReader::elementAsObject(std::string_view key, element value) const {
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS)
        fail(key,
             QStringLiteral("expected a list of objects, found %1 in it").arg(describeType(value.type())));
    return object;
}

} // namespace kiosk
