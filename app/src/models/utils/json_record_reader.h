// Decoding side of the daemon link's records: typed reads of one JSON object's keys.
//
// Records the daemon sends by the thousand list their keys and take each field as the object's
// single pass meets it:
//   static constexpr JsonRecordKeys keys{"filesetId", "title", "kioskInfo"};
//   JsonFieldReader in("KioskFileset", keys);
//   in.readFields(object, [&](int key, const JsonField& field) {
//       switch (key) {
//       case keys["filesetId"]: fileset.filesetId = field.integer(); break;
//       case keys["title"]: title = field.text(); break;
//       case keys["kioskInfo"]: fileset.kioskInfo = KioskInfo::fromJson(field.object()); break;
//       }
//   });
//   in.require(keys["kioskInfo"], "object");
// Small records read now and then search the object for each key instead:
//   const JsonRecordReader in(object, "Security");
//   std::optional<QString> certificate = in.optionalText("certificate");   // absent or null -> none
//
// A value of another JSON type, or a missing required key, throws JsonDecodeException naming the
// record and the key. With duplicate keys the first one wins, null or not (as a search finds it).
//
// The records of a controller state also read from simdjson's On-Demand API (OnDemandField, the
// same reads), for the decoder that walks a whole state in one pass without a DOM of it. That walk
// accepts nothing a DOM parse refuses: each value is validated as it is read, and so is every
// value it passes over (other keys, later duplicates); it may refuse more (values nested deeper
// than it checks below a skipped point). What it refuses it reports as a
// JsonDecodeException without the DOM reads' detail: the decoder then reads the frame again with the
// DOM, which names the fault.
#pragma once

#include "utils/kiosk_exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <utility>

namespace kiosk {

class JsonDecodeException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("JsonDecodeException"); }
};

// The keys one record reads, with a perfect hash over them found at compile time: a key is
// matched by one probe and one comparison.
class JsonRecordKeys {
public:
    static constexpr int maxKeys = 32;

    consteval JsonRecordKeys(std::initializer_list<std::string_view> keys) { place(keys.begin(), keys.end()); }
    template <size_t N> consteval explicit JsonRecordKeys(const std::array<std::string_view, N>& keys) {
        place(keys.begin(), keys.end());
    }

    std::string_view name(int index) const { return m_keys[size_t(index)]; }

    // The position of a listed key, for the case labels of a record's fields; a key missing from
    // the list does not compile.
    consteval int operator[](std::string_view key) const {
        for (int index = 0; index < m_count; ++index)
            if (m_keys[size_t(index)] == key)
                return index;
        throw "the key is not in the record's list";
    }

    // Whether the key at index is text.
    Q_ALWAYS_INLINE bool is(int index, std::string_view text) const {
        return index < m_count && sameText(m_keys[size_t(index)], text);
    }

    // The key's position in the list, or -1 when the record does not read it.
    Q_ALWAYS_INLINE int indexOf(std::string_view key) const {
        if (key.empty())
            return -1;
        const int index = m_buckets[bucketOf(key)];
        return index >= 0 && sameText(m_keys[size_t(index)], key) ? index : -1;
    }

private:
    static constexpr int kBucketBits = 6;

    // Lists the keys and finds a multiplier that gives each a bucket of its own.
    constexpr void place(const std::string_view* begin, const std::string_view* end) {
        if (end - begin > maxKeys)
            throw "too many keys for one record";
        for (const std::string_view* at = begin; at != end; ++at) {
            const std::string_view key = *at;
            if (key.empty())
                throw "a record key cannot be empty";
            for (int index = 0; index < m_count; ++index)
                if (m_keys[size_t(index)] == key)
                    throw "a record key is listed twice";
            m_keys[size_t(m_count++)] = key;
        }
        // Odd multipliers until one fits; the sampled bytes alone must tell the keys apart, which
        // the loop's limit reports at compile time.
        for (m_multiplier = 0x9E3779B1u; !placeKeys(); m_multiplier += 2)
            if (m_multiplier > 0x9E3779B1u + 2 * 100000)
                throw "the keys share length and sampled bytes: sample more bytes";
    }

    // Keys are short: compared in overlapping words, inline, instead of a call to memcmp.
    Q_ALWAYS_INLINE static bool sameText(std::string_view a, std::string_view b) {
        const size_t size = a.size();
        if (size != b.size())
            return false;
        const auto word = [](const char* at) {
            uint64_t value;
            std::memcpy(&value, at, sizeof value);
            return value;
        };
        const auto half = [](const char* at) {
            uint32_t value;
            std::memcpy(&value, at, sizeof value);
            return value;
        };
        if (size >= 8) {
            for (size_t at = 0; at + 8 < size; at += 8)
                if (word(a.data() + at) != word(b.data() + at))
                    return false;
            return word(a.data() + size - 8) == word(b.data() + size - 8);
        }
        if (size >= 4)
            return half(a.data()) == half(b.data()) && half(a.data() + size - 4) == half(b.data() + size - 4);
        for (size_t at = 0; at < size; ++at)
            if (a[at] != b[at])
                return false;
        return true;
    }

    Q_ALWAYS_INLINE constexpr size_t bucketOf(std::string_view key) const {
        const auto byte = [&](size_t at) { return uint32_t(uint8_t(key[at])); };
        const uint32_t sample =
            uint32_t(key.size()) ^ byte(0) << 8 ^ byte(key.size() / 2) << 16 ^ byte(key.size() - 1) << 24;
        return size_t((sample * m_multiplier) >> (32 - kBucketBits));
    }

    constexpr bool placeKeys() {
        m_buckets.fill(-1);
        for (int index = 0; index < m_count; ++index) {
            int8_t& bucket = m_buckets[bucketOf(m_keys[size_t(index)])];
            if (bucket >= 0)
                return false;
            bucket = int8_t(index);
        }
        return true;
    }

    std::array<std::string_view, maxKeys> m_keys{};
    std::array<int8_t, size_t(1) << kBucketBits> m_buckets{};
    int m_count = 0;
    uint32_t m_multiplier = 0;
};

// One value of a record under its key: typed reads that throw "<record>.<key>: <problem>" for a
// value of another type. The small reads are forced inline into the switch of a record's fields,
// where a call would cost more than the read: a record reads dozens of values, thousands of times
// per controller state.
class JsonField {
public:
    JsonField(const char* recordName, std::string_view key, simdjson::dom::element value)
        : m_recordName(recordName), m_key(key), m_value(value) {}

    simdjson::dom::element value() const { return m_value; }
    bool isText() const { return m_value.is_string(); }
    Q_ALWAYS_INLINE qint64 integer() const { return as<int64_t>("an integer"); }
    // Integers are accepted too and held as floating point.
    Q_ALWAYS_INLINE double number() const { return as<double>("a number"); }
    Q_ALWAYS_INLINE bool flag() const { return as<bool>("a flag"); }
    // A view into the parsed document: valid as long as the document.
    Q_ALWAYS_INLINE std::string_view textView() const { return as<std::string_view>("a text"); }
    QString text() const {
        const std::string_view utf8 = textView();
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    // For big ASCII texts (Base64 icons): kept as bytes, no UTF-16 conversion.
    QByteArray bytes() const {
        const std::string_view text = textView();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    Q_ALWAYS_INLINE simdjson::dom::object object() const { return as<simdjson::dom::object>("an object"); }
    simdjson::dom::array array() const { return as<simdjson::dom::array>("a list"); }
    // A list of records: every element must be an object.
    template <typename Record> QList<Record> list() const {
        const simdjson::dom::array elements = array();
        QList<Record> records;
        records.reserve(qsizetype(elements.size()));
        for (simdjson::dom::element element : elements)
            records.append(Record::fromJson(elementAsObject(element)));
        return records;
    }

    [[noreturn]] void fail(const QString& problem) const;

private:
    template <typename T> Q_ALWAYS_INLINE T as(const char* what) const {
        T result;
        if (m_value.get(result) != simdjson::SUCCESS) [[unlikely]]
            failType(what);
        return result;
    }
    // Reports "expected <what>, found <type>" (or an integer out of range).
    [[noreturn]] void failType(const char* what) const;
    simdjson::dom::object elementAsObject(simdjson::dom::element element) const;

    const char* m_recordName;
    std::string_view m_key;
    simdjson::dom::element m_value;
};

namespace ondemand_detail {
// simdjson 3.0's On-Demand loops stop or go on quietly at a broken separator (a missing comma, a
// closing bracket of the other kind, a text followed by a colon), so each member and element checks
// what precedes its first byte: the opening bracket for the first one, a comma for the others.
Q_ALWAYS_INLINE bool separated(const char* token, bool first, char opener) {
    do
        --token;
    while (*token == ' ' || *token == '\n' || *token == '\r' || *token == '\t');
    return *token == (first ? opener : ',');
}
} // namespace ondemand_detail

// One value of a record under its key, read On-Demand: the reads of JsonField. A text without escapes
// is a view into the payload itself (its UTF-8 and control characters were checked when the payload
// was indexed); only one with escapes is copied out, unescaped, into the parser.
class OnDemandField {
public:
    OnDemandField(const char* recordName, std::string_view key, simdjson::ondemand::value& value)
        : m_recordName(recordName), m_key(key), m_value(value) {}

    bool isText() const;
    Q_ALWAYS_INLINE qint64 integer() const { return as<int64_t>(); }
    // As the DOM reads it: an integer token (-0 too) is converted, not parsed as floating point.
    double number() const;
    Q_ALWAYS_INLINE bool flag() const { return as<bool>(); }
    std::string_view textView() const;
    QString text() const {
        const std::string_view utf8 = textView();
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    QByteArray bytes() const {
        const std::string_view text = textView();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    Q_ALWAYS_INLINE simdjson::ondemand::object object() const { return as<simdjson::ondemand::object>(); }
    template <typename Record> QList<Record> list() const {
        simdjson::ondemand::array elements = as<simdjson::ondemand::array>();
        QList<Record> records;
        for (auto element : elements) {
            simdjson::ondemand::object object;
            if (element.error() != simdjson::SUCCESS ||
                !ondemand_detail::separated(element.value_unsafe().raw_json_token().data(), records.isEmpty(), '[') ||
                element.get_object().get(object) != simdjson::SUCCESS)
                failType();
            records.append(Record::fromJson(object));
        }
        return records;
    }

    [[noreturn]] void fail(const QString& problem) const;

private:
    template <typename T> Q_ALWAYS_INLINE T as() const {
        T result;
        if (m_value.get(result) != simdjson::SUCCESS) [[unlikely]]
            failType();
        return result;
    }
    [[noreturn]] void failType() const;

    const char* m_recordName;
    std::string_view m_key;
    // Reading consumes the value; a field is read once. Not a copy: a copy costs more than most reads.
    simdjson::ondemand::value& m_value;
};

namespace ondemand_detail {
// The key of a member as it stands in the payload, escapes and all (its closing quote is the last
// byte before the colon that precedes the value).
Q_ALWAYS_INLINE std::string_view rawKey(simdjson::ondemand::field& field) {
    const char* text = field.key().raw();
    const char* end = field.value().raw_json_token().data() - 1;
    while (*end != ':')
        --end;
    while (*--end != '"') {
    }
    return std::string_view(text, size_t(end - text));
}
// The position of a key with escapes among keys, or -1; throws JsonDecodeException.
int escapedKeyIndex(simdjson::ondemand::field& field, std::string_view raw, const JsonRecordKeys& keys);
// Validates and consumes a value nobody reads, as a DOM parse would validate it.
void check(simdjson::ondemand::value value);
[[noreturn]] void fail(const char* recordName);
} // namespace ondemand_detail

// Reads the listed keys of an object in one pass over it; other keys are skipped.
class JsonFieldReader {
public:
    JsonFieldReader(const char* recordName, const JsonRecordKeys& keys) : m_recordName(recordName), m_keys(keys) {}

    // Calls visit(key, field) with the key's position in the list, for the first occurrence of each
    // listed key whose value is not null.
    template <typename Visit> void readFields(simdjson::dom::object object, Visit&& visit) {
        uint32_t met = 0;
        for (const simdjson::dom::key_value_pair field : object) {
            const int key = m_keys.indexOf(field.key);
            if (key < 0 || met & (1u << key))
                continue;
            met |= 1u << key;
            if (field.value.is_null())
                continue;
            m_present |= 1u << key;
            visit(key, JsonField(m_recordName, m_keys.name(key), field.value));
        }
    }

    // The same, On-Demand: the skipped values are validated on the way.
    template <typename Visit> void readFields(simdjson::ondemand::object object, Visit&& visit) {
        // A sender writes a record's keys in the same order every time: the key that followed the
        // last one at the last record is tried before the hash (an index per record type, shared
        // by the threads that read it, where a stale guess costs a comparison).
        static constinit std::array<std::atomic<int8_t>, JsonRecordKeys::maxKeys + 1> following{};
        int previous = JsonRecordKeys::maxKeys;
        uint32_t met = 0;
        bool first = true;
        for (auto&& member : object) {
            if (member.error() != simdjson::SUCCESS) [[unlikely]]
                ondemand_detail::fail(m_recordName);
            // Not moved out of the result: the copy costs more than reading most values.
            simdjson::ondemand::field& field = member.value_unsafe();
            if (!ondemand_detail::separated(field.key().raw() - 1, std::exchange(first, false), '{')) [[unlikely]]
                ondemand_detail::fail(m_recordName);
            // A listed key has no escapes, so its raw bytes are the key.
            const std::string_view raw = ondemand_detail::rawKey(field);
            std::atomic<int8_t>& guess = following[size_t(previous)];
            int key = guess.load(std::memory_order_relaxed);
            if (!m_keys.is(key, raw)) {
                key = m_keys.indexOf(raw);
                if (key < 0) [[unlikely]]
                    key = ondemand_detail::escapedKeyIndex(field, raw, m_keys);
                if (key >= 0)
                    guess.store(int8_t(key), std::memory_order_relaxed);
            }
            if (key >= 0)
                previous = key;
            simdjson::ondemand::value& value = field.value();
            if (key < 0 || met & (1u << key)) {
                ondemand_detail::check(value);
                continue;
            }
            met |= 1u << key;
            bool isNull = false;
            if (value.is_null().get(isNull) != simdjson::SUCCESS) [[unlikely]]
                ondemand_detail::fail(m_recordName);
            if (isNull)
                continue;
            m_present |= 1u << key;
            visit(key, OnDemandField(m_recordName, m_keys.name(key), value));
        }
    }

    // Whether readFields met a value for the key.
    bool has(int key) const { return m_present & (1u << key); }
    // Throws "<record>.<key>: required <what> is missing" unless readFields met a value for the key.
    void require(int key, const char* what) const;

private:
    const char* m_recordName;
    const JsonRecordKeys& m_keys;
    uint32_t m_present = 0;
};

// Reads keys by a search of the object each: for small records read now and then.
class JsonRecordReader {
public:
    JsonRecordReader(simdjson::dom::object object, const char* recordName)
        : m_object(object), m_recordName(recordName) {}

    // The value under key; none when the key is absent or null.
    std::optional<JsonField> optionalField(std::string_view key) const;

    std::optional<qint64> optionalInteger(std::string_view key) const {
        return read(key, &JsonField::integer);
    }
    qint64 integerOr(std::string_view key, qint64 defaultValue) const {
        return optionalInteger(key).value_or(defaultValue);
    }
    qint64 requiredInteger(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const { return read(key, &JsonField::number); }
    std::optional<bool> optionalFlag(std::string_view key) const { return read(key, &JsonField::flag); }
    std::optional<std::string_view> optionalTextView(std::string_view key) const {
        return read(key, &JsonField::textView);
    }
    std::string_view requiredTextView(std::string_view key) const;
    std::optional<QString> optionalText(std::string_view key) const { return read(key, &JsonField::text); }
    QString textOr(std::string_view key, const QString& defaultValue) const {
        return optionalText(key).value_or(defaultValue);
    }
    std::optional<simdjson::dom::object> optionalObject(std::string_view key) const {
        return read(key, &JsonField::object);
    }
    std::optional<simdjson::dom::array> optionalArray(std::string_view key) const {
        return read(key, &JsonField::array);
    }
    // A list of records: absent or null gives an empty list; every element must be an object.
    template <typename Record> QList<Record> listOr(std::string_view key) const {
        const auto field = optionalField(key);
        return field ? field->list<Record>() : QList<Record>();
    }

    // Throws the decoding failure "<record>.<key>: <problem>".
    [[noreturn]] void fail(std::string_view key, const QString& problem) const;

private:
    template <typename T> std::optional<T> read(std::string_view key, T (JsonField::*read)() const) const {
        const auto field = optionalField(key);
        if (!field)
            return std::nullopt;
        return ((*field).*read)();
    }

    simdjson::dom::object m_object;
    const char* m_recordName;
};

} // namespace kiosk
