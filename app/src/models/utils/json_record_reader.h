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
// The records of a controller state are also read by a walk of our own over simdjson's first
// stage (JsonIndex, JsonCursor, IndexedField: the same reads), for the decoder that walks a whole
// state in one pass without a DOM of it. That walk accepts nothing a DOM parse refuses: it checks
// the grammar at every structural character, and each value is validated as it is read, and so is
// every value it passes over (other keys, later duplicates); it may refuse more (values nested
// deeper than it checks, integers beyond 64 bits, numbers out of range). What it refuses it
// reports as a JsonDecodeException without the DOM reads' detail: the decoder then reads the frame
// again with the DOM, which names the fault.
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
#include <limits>
#include <memory>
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

// A JSON text indexed by simdjson's first stage: the places of its structural characters (and of
// the first byte of each number and atom), its UTF-8 and the control characters of its strings
// checked. simdjson's own walks over that index (On-Demand, the DOM's tape) pay per value for
// their generality; the decoder of a whole state reads tens of values per fileset, thousands of
// filesets per state, so it walks the index itself (JsonCursor). The first stage is reached
// through simdjson's implementation interface, which its own parsers use (the kernel picked at run
// time for the machine, as the DOM parser's).
//
//   JsonIndex index;                    // kept: its buffers are reused
//   if (!index.index(text)) ...         // text: readable SIMDJSON_PADDING bytes past its end
//   JsonCursor in(index);               // at the first structural character
class JsonIndex {
public:
    // False when simdjson's first stage refuses the text (broken UTF-8, an unclosed string, a
    // control character in one, nothing but whitespace) or the buffers cannot grow to it.
    // The byte at the text's end must be NUL (QByteArray and std::string have one): a walk that
    // runs past the last structural character meets it there and stops.
    bool index(std::string_view text);

    const char* text() const { return m_text; }
    const uint32_t* tokens() const { return m_tokens; }
    const uint32_t* end() const { return m_end; }
    // The string whose opening quote is at quote, escapes resolved, in a buffer of the index that
    // lives until the next text is indexed; none for a broken escape.
    std::optional<std::string_view> unescape(const char* quote);

private:
    std::unique_ptr<simdjson::internal::dom_parser_implementation> m_stage1;
    std::unique_ptr<uint8_t[]> m_strings;
    size_t m_capacity = 0;
    uint8_t* m_nextString = nullptr;
    const char* m_text = nullptr;
    const uint32_t* m_tokens = nullptr;
    const uint32_t* m_end = nullptr;
};

// A place in an indexed text, at one structural character; the reads consume the value there and
// throw JsonDecodeException (naming no more than the record) for anything the walk does not accept.
class JsonCursor {
public:
    explicit JsonCursor(JsonIndex& index) : m_index(index), m_text(index.text()), m_at(index.tokens()) {}

    Q_ALWAYS_INLINE char peek() const { return m_text[*m_at]; }
    Q_ALWAYS_INLINE const char* position() const { return m_text + *m_at; }
    Q_ALWAYS_INLINE const uint32_t* token() const { return m_at; }
    // Where the value just consumed ends: at the last byte of its last token (a closing bracket or
    // quote, or a number's or atom's last byte), whitespace before the next one left out.
    const char* consumedEnd() const;
    Q_ALWAYS_INLINE void advance() { ++m_at; }
    bool atEnd() const { return m_at == m_index.end(); }
    // Moves to the first token at or past position (within the value at the cursor).
    void skipTo(const char* position) {
        while (m_text + *m_at < position)
            ++m_at;
    }

    // The key of the member at the cursor, escapes and all (escapes are rare: see unescapedKey),
    // and the cursor on its value.
    Q_ALWAYS_INLINE std::string_view rawKey() {
        const char* quote = m_text + *m_at;
        if (*quote != '"' || m_text[m_at[1]] != ':') [[unlikely]]
            fail();
        const char* end = closingQuote(m_text + m_at[1]);
        if (*end != '"' || end == quote) [[unlikely]]
            fail();
        m_at += 2;
        return std::string_view(quote + 1, size_t(end - quote - 1));
    }
    // The raw key just read, unescaped.
    std::string_view unescapedKey(std::string_view raw);
    // After a member or an element: true at a comma (consumed), false at the closing bracket
    // (consumed); anything else throws.
    Q_ALWAYS_INLINE bool next(char closing) {
        const char c = peek();
        ++m_at;
        if (c == ',') [[likely]]
            return true;
        if (c != closing) [[unlikely]]
            fail();
        return false;
    }

    // The reads of a value. A text without escapes is a view into the indexed text itself.
    Q_ALWAYS_INLINE bool isNull() const { return peek() == 'n'; }
    void null() {
        if (!atom("null", 4)) [[unlikely]]
            fail();
    }
    Q_ALWAYS_INLINE qint64 integer() {
        const char* at = position();
        const bool negative = *at == '-';
        at += negative;
        uint64_t value = 0;
        const char* digits = at;
        while (uint8_t(*at - '0') <= 9)
            value = 10 * value + uint64_t(*at++ - '0');
        const size_t count = size_t(at - digits);
        // 19 digits cannot overflow the accumulator. Longer integers, integers out of range, leading
        // zeros and anything followed by more than a separator are left to the DOM, which tells a
        // big integer from a fault.
        if (count == 0 || count > 19 || (*digits == '0' && count > 1) || !endsToken(*at) ||
            value > uint64_t(std::numeric_limits<qint64>::max()) + negative) [[unlikely]]
            fail();
        ++m_at;
        return negative ? qint64(0 - value) : qint64(value);
    }
    // As the DOM reads it: an integer token (-0 too) is converted, not parsed as floating point.
    double number();
    Q_ALWAYS_INLINE bool flag() {
        if (atom("true", 4))
            return true;
        if (!atom("false", 5)) [[unlikely]]
            fail();
        return false;
    }
    Q_ALWAYS_INLINE std::string_view text() {
        const char* quote = position();
        if (*quote != '"') [[unlikely]]
            fail();
        const char* end = closingQuote(m_text + m_at[1]);
        const std::string_view raw(quote + 1, size_t(end - quote - 1));
        ++m_at;
        if (hasBackslash(raw)) [[unlikely]]
            return unescaped(quote);
        return raw;
    }
    // At an opening bracket: consumes it.
    Q_ALWAYS_INLINE void enter(char opening) {
        if (peek() != opening) [[unlikely]]
            fail();
        ++m_at;
    }
    // Validates and consumes a value nobody reads, as a DOM parse would validate it.
    void skip(int depth = 0);

    [[noreturn]] static void fail();

private:
    Q_ALWAYS_INLINE static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    // The last byte before next but whitespace: a string's closing quote when next follows one.
    // The daemon writes no whitespace, so the byte right before is tried first.
    Q_ALWAYS_INLINE static const char* closingQuote(const char* next) {
        const char* end = next - 1;
        if (*end == '"') [[likely]]
            return end;
        while (isSpace(*end))
            --end;
        return end;
    }
    // What may follow a number or an atom, as simdjson's DOM requires.
    Q_ALWAYS_INLINE static bool endsToken(char c) { return simdjson::internal::structural_or_whitespace[uint8_t(c)]; }
    Q_ALWAYS_INLINE bool atom(const char* word, size_t size) {
        const char* at = position();
        if (std::memcmp(at, word, size) != 0 || !endsToken(at[size]))
            return false;
        ++m_at;
        return true;
    }
    // Most texts of a record are short: a call to memchr costs more than a look at a few words.
    Q_ALWAYS_INLINE static bool hasBackslash(std::string_view text) {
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
    std::string_view unescaped(const char* quote);

    JsonIndex& m_index;
    const char* m_text;
    const uint32_t* m_at;
};

// An object of an indexed text, the cursor at its opening brace.
struct IndexedObject {
    JsonCursor* cursor;
};

// One value of a record under its key, read from an indexed text: the reads of JsonField.
class IndexedField {
public:
    IndexedField(const char* recordName, std::string_view key, JsonCursor& in)
        : m_recordName(recordName), m_key(key), m_in(in) {}

    bool isText() const { return m_in.peek() == '"'; }
    Q_ALWAYS_INLINE qint64 integer() const { return m_in.integer(); }
    double number() const { return m_in.number(); }
    Q_ALWAYS_INLINE bool flag() const { return m_in.flag(); }
    Q_ALWAYS_INLINE std::string_view textView() const { return m_in.text(); }
    QString text() const {
        const std::string_view utf8 = textView();
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    QByteArray bytes() const {
        const std::string_view text = textView();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    Q_ALWAYS_INLINE IndexedObject object() const {
        if (m_in.peek() != '{') [[unlikely]]
            JsonCursor::fail();
        return {&m_in};
    }
    template <typename Record> QList<Record> list() const {
        QList<Record> records;
        m_in.enter('[');
        if (m_in.peek() == ']') {
            m_in.advance();
            return records;
        }
        do
            records.append(Record::fromJson(object()));
        while (m_in.next(']'));
        return records;
    }

    [[noreturn]] void fail(const QString& problem) const;

private:
    const char* m_recordName;
    std::string_view m_key;
    JsonCursor& m_in;
};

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

    // The same from an indexed text: the skipped values are validated on the way.
    template <typename Visit> void readFields(IndexedObject object, Visit&& visit) {
        // A sender writes a record's keys in the same order every time: the key that followed the
        // last one at the last record is tried before the hash (an index per record type, shared
        // by the threads that read it, where a stale guess costs a comparison).
        static constinit std::array<std::atomic<int8_t>, JsonRecordKeys::maxKeys + 1> following{};
        JsonCursor& in = *object.cursor;
        in.enter('{');
        if (in.peek() == '}') {
            in.advance();
            return;
        }
        int previous = JsonRecordKeys::maxKeys;
        uint32_t met = 0;
        do {
            const std::string_view raw = in.rawKey();
            std::atomic<int8_t>& guess = following[size_t(previous)];
            int key = guess.load(std::memory_order_relaxed);
            if (!m_keys.is(key, raw)) {
                // A listed key has no escapes, so the raw bytes of one are the key.
                key = m_keys.indexOf(raw);
                if (key < 0) [[unlikely]]
                    key = m_keys.indexOf(in.unescapedKey(raw));
                if (key >= 0)
                    guess.store(int8_t(key), std::memory_order_relaxed);
            }
            if (key >= 0)
                previous = key;
            if (key < 0 || met & (1u << key)) {
                in.skip();
                continue;
            }
            met |= 1u << key;
            if (in.isNull()) {
                in.null();
                continue;
            }
            m_present |= 1u << key;
            const uint32_t* value = in.token();
            visit(key, IndexedField(m_recordName, m_keys.name(key), in));
            // A visit that reads nothing (a key it leaves alone) still passes over the value.
            if (in.token() == value) [[unlikely]]
                in.skip();
        } while (in.next('}'));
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
