#include "models/utils/json_record_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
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

// ---- The walk over an indexed text ----

namespace {

// How deep the walk checks values nobody reads; deeper ones go to the DOM read.
constexpr int kMaxCheckedDepth = 64;

// The JSON grammar of a number's fraction and exponent after its integer digits, to the end of the
// token; null when they do not follow it.
const char* numberEnd(const char* at) {
    const auto digits = [&] {
        const char* start = at;
        while (uint8_t(*at - '0') <= 9)
            ++at;
        return at != start;
    };
    if (*at == '.') {
        ++at;
        if (!digits())
            return nullptr;
    }
    if (*at == 'e' || *at == 'E') {
        ++at;
        if (*at == '+' || *at == '-')
            ++at;
        if (!digits())
            return nullptr;
    }
    return at;
}

} // namespace

bool JsonIndex::index(std::string_view text) {
    const size_t size = text.size();
    if (!m_stage1 || size > m_capacity) {
        // Room for twice the text: a state grows by a few filesets at a time.
        const size_t capacity = std::max(size * 2, size_t(4096));
        if (simdjson::get_active_implementation()->create_dom_parser_implementation(capacity, kMaxCheckedDepth,
                                                                                     m_stage1) != simdjson::SUCCESS)
            return false;
        m_strings.reset(new (std::nothrow) uint8_t[capacity + simdjson::SIMDJSON_PADDING]);
        if (!m_strings) {
            m_stage1.reset();
            return false;
        }
        m_capacity = capacity;
    }
    if (m_stage1->stage1(reinterpret_cast<const uint8_t*>(text.data()), size, simdjson::stage1_mode::regular) !=
        simdjson::SUCCESS)
        return false;
    m_text = text.data();
    m_tokens = m_stage1->structural_indexes.get();
    m_end = m_tokens + m_stage1->n_structural_indexes;
    m_nextString = m_strings.get();
    return true;
}

std::optional<std::string_view> JsonIndex::unescape(const char* quote) {
    // Unescaped, a string is never longer than its text: the buffer holds all of them.
    uint8_t* start = m_nextString;
    uint8_t* end = m_stage1->parse_string(reinterpret_cast<const uint8_t*>(quote) + 1, start);
    if (!end)
        return std::nullopt;
    m_nextString = end;
    return std::string_view(reinterpret_cast<const char*>(start), size_t(end - start));
}

const char* JsonCursor::consumedEnd() const {
    const char* end = m_text + *m_at;
    do
        --end;
    while (isSpace(*end));
    return end;
}

std::string_view JsonCursor::unescapedKey(std::string_view raw) {
    if (!hasBackslash(raw))
        return raw;
    return unescaped(raw.data() - 1);
}

std::string_view JsonCursor::unescaped(const char* quote) {
    const std::optional<std::string_view> text = m_index.unescape(quote);
    if (!text)
        fail();
    return *text;
}

double JsonCursor::number() {
    const char* start = position();
    const char* at = start + (*start == '-');
    const char* digits = at;
    while (uint8_t(*at - '0') <= 9)
        ++at;
    if (at == digits || (*digits == '0' && at - digits > 1))
        fail();
    if (*at != '.' && *at != 'e' && *at != 'E')
        return double(integer());
    const char* end = numberEnd(at);
    double value = 0;
    // Correctly rounded, as simdjson's parse is; out of range is left to the DOM.
    if (!end || !endsToken(*end))
        fail();
    const auto [parsed, error] = std::from_chars(start, end, value);
    if (error != std::errc() || parsed != end || !std::isfinite(value))
        fail();
    ++m_at;
    return value;
}

void JsonCursor::skip(int depth) {
    if (depth > kMaxCheckedDepth)
        fail();
    switch (peek()) {
    case '{':
        ++m_at;
        if (peek() == '}') {
            ++m_at;
            return;
        }
        do {
            unescapedKey(rawKey());
            skip(depth + 1);
        } while (next('}'));
        return;
    case '[':
        ++m_at;
        if (peek() == ']') {
            ++m_at;
            return;
        }
        do
            skip(depth + 1);
        while (next(']'));
        return;
    case '"':
        text();
        return;
    case 't':
    case 'f':
        flag();
        return;
    case 'n':
        null();
        return;
    default:
        number();
        return;
    }
}

void JsonCursor::fail() {
    throw JsonDecodeException(QStringLiteral("not readable by the walk over the indexed text"));
}

void IndexedField::fail(const QString& problem) const {
    failDecoding(m_recordName, m_key, problem);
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
