// Decoding side of the daemon link's records: typed reads of one JSON object's keys.
//
//   constexpr JsonRecordKeys kFilesetKeys{"filesetId", "title", "kioskInfo"};
//   JsonRecordReader in(object, "KioskFileset", kFilesetKeys);
//   qint64 id = in.integerOr("filesetId", -1);          // absent or null -> default
//   std::optional<QString> title = in.optionalText("title");
//   KioskInfo info = KioskInfo::fromJson(in.requiredObject("kioskInfo"));
//
// A value of another JSON type, or a missing required key, throws JsonDecodeException naming the
// record and the key. With duplicate keys the first one wins (simdjson's lookup finds the first).
//
// Given the record's keys, the reader walks the object once up front; a read in the list's order then
// costs one comparison, any other read a table probe. Without them every read searches the object,
// which suits small objects read rarely.
#pragma once

#include "utils/kiosk_exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <simdjson.h>
#include <string_view>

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

    consteval JsonRecordKeys(std::initializer_list<std::string_view> keys) {
        if (keys.size() > size_t(maxKeys))
            throw "too many keys for one record";
        for (std::string_view key : keys) {
            if (key.empty())
                throw "a record key cannot be empty";
            for (int index = 0; index < m_count; ++index)
                if (m_keys[size_t(index)] == key)
                    throw "a record key is listed twice";
            m_keys[size_t(m_count++)] = key;
        }
        // Odd multipliers until every key lands in a bucket of its own; the sampled bytes alone
        // must tell the keys apart, which the loop's limit reports at compile time.
        for (m_multiplier = 0x9E3779B1u; !placeKeys(); m_multiplier += 2)
            if (m_multiplier > 0x9E3779B1u + 2 * 100000)
                throw "the keys share length and sampled bytes: sample more bytes";
    }

    int count() const { return m_count; }
    // Whether key is the literal of the key at index (records read through their list's literals).
    bool isLiteralAt(int index, std::string_view key) const {
        const std::string_view own = m_keys[size_t(index)];
        return own.data() == key.data() && own.size() == key.size();
    }

    // The key's position in the list, or -1 when the record does not read it.
    int indexOf(std::string_view key) const {
        if (key.empty())
            return -1;
        const int index = m_buckets[bucketOf(key)];
        if (index < 0)
            return -1;
        // A record reads its keys through the literals of its list, which the compiler merges.
        const std::string_view own = m_keys[size_t(index)];
        return (own.data() == key.data() && own.size() == key.size()) || sameText(own, key) ? index : -1;
    }

private:
    static constexpr int kBucketBits = 6;

    // Keys are short: compared in overlapping words, inline, instead of a call to memcmp.
    static bool sameText(std::string_view a, std::string_view b) {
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

    constexpr size_t bucketOf(std::string_view key) const {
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

class JsonRecordReader {
public:
    // Reads every key by a search of the object.
    JsonRecordReader(simdjson::dom::object object, const char* recordName)
        : m_object(object), m_recordName(recordName) {}
    // Collects the values of keys in one pass over the object; other keys are skipped. Reading a
    // key that is not among keys is a programming error and aborts.
    JsonRecordReader(simdjson::dom::object object, const char* recordName, const JsonRecordKeys& keys);

    // The reads of numbers, flags, text views and nested values are inline: a record reads dozens of
    // keys, thousands of times per controller state.
    std::optional<qint64> optionalInteger(std::string_view key) const {
        return readOptional<int64_t>(key, "an integer");
    }
    qint64 integerOr(std::string_view key, qint64 defaultValue) const {
        return optionalInteger(key).value_or(defaultValue);
    }
    qint64 requiredInteger(std::string_view key) const;
    // Integers are accepted too and held as floating point.
    std::optional<double> optionalNumber(std::string_view key) const {
        return readOptional<double>(key, "a number");
    }
    std::optional<bool> optionalFlag(std::string_view key) const { return readOptional<bool>(key, "a flag"); }
    // Views into the parsed document: valid as long as the document.
    std::optional<std::string_view> optionalTextView(std::string_view key) const {
        return readOptional<std::string_view>(key, "a text");
    }
    std::string_view requiredTextView(std::string_view key) const;
    std::optional<QString> optionalText(std::string_view key) const;
    QString textOr(std::string_view key, const QString& defaultValue) const;
    // For big ASCII texts (Base64 icons): kept as bytes, no UTF-16 conversion.
    std::optional<QByteArray> optionalBytes(std::string_view key) const;
    std::optional<simdjson::dom::object> optionalObject(std::string_view key) const {
        return readOptional<simdjson::dom::object>(key, "an object");
    }
    simdjson::dom::object requiredObject(std::string_view key) const;
    std::optional<simdjson::dom::array> optionalArray(std::string_view key) const {
        return readOptional<simdjson::dom::array>(key, "a list");
    }
    // The value under key of whatever type; none when the key is absent or null.
    std::optional<simdjson::dom::element> optionalValue(std::string_view key) const {
        if (!m_keys)
            return searchValue(key);
        // Records read their keys in list order, so the next key is tried first.
        int index = m_nextIndex;
        if (index >= m_keys->count() || !m_keys->isLiteralAt(index, key)) [[unlikely]] {
            index = m_keys->indexOf(key);
            if (index < 0) [[unlikely]]
                failUnlistedKey(key);
        }
        m_nextIndex = index + 1;
        if (!(m_found & (1u << index)))
            return std::nullopt;
        const simdjson::dom::element value = m_values[size_t(index)].value;
        if (value.is_null())
            return std::nullopt;
        return value;
    }

    // A list of records: absent or null gives an empty list; every element must be an object.
    template <typename Record> QList<Record> listOr(std::string_view key) const {
        QList<Record> records;
        if (const auto array = optionalArray(key)) {
            records.reserve(qsizetype(array->size()));
            for (simdjson::dom::element element : *array)
                records.append(Record::fromJson(elementAsObject(key, element)));
        }
        return records;
    }

    // Throws the decoding failure "<record>.<key>: <problem>".
    [[noreturn]] void fail(std::string_view key, const QString& problem) const;

private:
    // The value under key read as T; none when absent or null, a failure naming the key when the value
    // is of another type.
    template <typename T> std::optional<T> readOptional(std::string_view key, const char* what) const {
        const auto value = optionalValue(key);
        if (!value)
            return std::nullopt;
        T result;
        if (value->get(result) != simdjson::SUCCESS) [[unlikely]]
            failType(key, *value, what);
        return result;
    }
    // optionalValue of a reader without key list.
    std::optional<simdjson::dom::element> searchValue(std::string_view key) const;
    // Reports "expected <what>, found <type>" (or an integer out of range).
    [[noreturn]] void failType(std::string_view key, simdjson::dom::element value, const char* what) const;
    // Reading a key missing from the record's key list is a programming error.
    [[noreturn]] void failUnlistedKey(std::string_view key) const;
    simdjson::dom::object elementAsObject(std::string_view key, simdjson::dom::element element) const;

    simdjson::dom::object m_object;
    const char* m_recordName;
    // With the record's keys: the value of each key found, by its position in keys.
    const JsonRecordKeys* m_keys = nullptr;
    uint32_t m_found = 0;
    // Where the next read is expected in the key list.
    mutable int m_nextIndex = 0;
    // Only the slots m_found marks are written, so none is initialised up front.
    union Slot {
        Slot() {}
        simdjson::dom::element value;
    };
    std::array<Slot, JsonRecordKeys::maxKeys> m_values;
};

} // namespace kiosk
