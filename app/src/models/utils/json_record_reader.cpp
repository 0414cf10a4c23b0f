#include "models/utils/json_record_reader.h"

#include <cstring>
#include <utility>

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

// ---- On-Demand ----

namespace {

// How deep the On-Demand walk checks values nobody reads; deeper ones go to the DOM read.
constexpr int kMaxCheckedDepth = 64;

// Most texts of a record are short: a call to memchr costs more than a look at a few words.
Q_ALWAYS_INLINE bool hasBackslash(std::string_view text) {
    const size_t size = text.size();
    if (size > 32)
        return std::memchr(text.data(), '\\', size) != nullptr;
    if (size < 8) {
        bool found = false;
        for (const char c : text)
            found |= c == '\\';
        return found;
    }
    // A word holds a backslash when the word xor backslashes holds a zero byte.
    constexpr uint64_t ones = 0x0101010101010101u;
    const auto hasOne = [&](size_t at) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        word ^= ones * uint8_t('\\');
        return ((word - ones) & ~word & (ones << 7)) != 0;
    };
    for (size_t at = 0; at + 8 < size; at += 8)
        if (hasOne(at))
            return true;
    return hasOne(size - 8);
}

void checkValue(simdjson::ondemand::value value, int depth) {
    using simdjson::ondemand::json_type;
    json_type type;
    if (depth > kMaxCheckedDepth || value.type().get(type) != simdjson::SUCCESS)
        ondemand_detail::fail("a skipped value");
    bool valid = true;
    switch (type) {
    case json_type::object: {
        simdjson::ondemand::object object;
        valid = value.get_object().get(object) == simdjson::SUCCESS;
        bool first = true;
        for (auto member : object) {
            simdjson::ondemand::field field;
            std::string_view key;
            if (!valid || std::move(member).get(field) != simdjson::SUCCESS ||
                !ondemand_detail::separated(field.key().raw() - 1, std::exchange(first, false), '{') ||
                field.unescaped_key().get(key) != simdjson::SUCCESS)
                ondemand_detail::fail("a skipped value");
            checkValue(field.value(), depth + 1);
        }
        break;
    }
    case json_type::array: {
        simdjson::ondemand::array array;
        valid = value.get_array().get(array) == simdjson::SUCCESS;
        bool first = true;
        for (auto element : array) {
            simdjson::ondemand::value item;
            if (!valid || element.get(item) != simdjson::SUCCESS ||
                !ondemand_detail::separated(item.raw_json_token().data(), std::exchange(first, false), '['))
                ondemand_detail::fail("a skipped value");
            checkValue(item, depth + 1);
        }
        break;
    }
    case json_type::number: {
        simdjson::ondemand::number number;
        valid = value.get_number().get(number) == simdjson::SUCCESS;
        break;
    }
    case json_type::string: {
        std::string_view text;
        valid = value.get_string().get(text) == simdjson::SUCCESS;
        break;
    }
    case json_type::boolean: {
        bool flag;
        valid = value.get_bool().get(flag) == simdjson::SUCCESS;
        break;
    }
    case json_type::null: {
        bool isNull = false;
        valid = value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
        break;
    }
    }
    if (!valid)
        ondemand_detail::fail("a skipped value");
}

} // namespace

namespace ondemand_detail {

int escapedKeyIndex(simdjson::ondemand::field& field, std::string_view raw, const JsonRecordKeys& keys) {
    if (raw.find('\\') == std::string_view::npos)
        return -1;
    std::string_view key;
    if (field.unescaped_key().get(key) != simdjson::SUCCESS)
        fail("a key");
    return keys.indexOf(key);
}

void check(simdjson::ondemand::value value) {
    checkValue(value, 0);
}

void fail(const char* recordName) {
    throw JsonDecodeException(QStringLiteral("%1: not readable On-Demand").arg(QLatin1StringView(recordName)));
}

} // namespace ondemand_detail

bool OnDemandField::isText() const {
    simdjson::ondemand::json_type type;
    if (m_value.type().get(type) != simdjson::SUCCESS)
        failType();
    return type == simdjson::ondemand::json_type::string;
}

double OnDemandField::number() const {
    simdjson::ondemand::number number;
    if (m_value.get_number().get(number) != simdjson::SUCCESS)
        failType();
    return number.as_double();
}

std::string_view OnDemandField::textView() const {
    // The token runs from the opening quote to the next structural character: the closing quote
    // is its last byte but whitespace.
    std::string_view token = m_value.raw_json_token();
    while (token.size() > 1 && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                                token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        const std::string_view text = token.substr(1, token.size() - 2);
        if (!hasBackslash(text)) {
            simdjson::ondemand::raw_json_string consumed;
            if (m_value.get_raw_json_string().get(consumed) != simdjson::SUCCESS)
                failType();
            return text;
        }
    }
    return as<std::string_view>();
}

void OnDemandField::fail(const QString& problem) const {
    failDecoding(m_recordName, m_key, problem);
}

void OnDemandField::failType() const {
    fail(QStringLiteral("not readable On-Demand"));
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
