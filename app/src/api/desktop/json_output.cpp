/*
 * Writes records as JSON for the wire or as a readable key-value form for the log, behind one
 * interface. The field helpers are built on the virtual primitives, so both forms share them. The
 * wire writer hands each call to RapidJSON, while the log writer places its own separators and
 * drops omitted keys with their values. Calls must be properly nested, with each key followed by
 * exactly one value.
 */
#include "api/desktop/json_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kiosk {

void JsonOutput::string(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    string(utf8);
}

// An absent value still writes its key, followed by null, so the record keeps the same set of
// keys.
void JsonOutput::field(std::string_view name, const std::optional<bool>& value) {
    key(name);
    value ? boolean(*value) : null();
}

void JsonOutput::field(std::string_view name, const std::optional<qint64>& value) {
    key(name);
    value ? integer(*value) : null();
}

void JsonOutput::field(std::string_view name, const std::optional<double>& value) {
    key(name);
    value ? number(*value) : null();
}

void JsonOutput::field(std::string_view name, const std::optional<QString>& value) {
    key(name);
    value ? string(*value) : null();
}

void JsonOutput::field(std::string_view name, const std::optional<QByteArray>& value) {
    key(name);
    value ? string(*value) : null();
}

void JsonOutput::field(std::string_view name, const std::optional<std::string_view>& value) {
    key(name);
    value ? string(*value) : null();
}

void JsonOutput::field(std::string_view name, qint64 value) {
    key(name);
    integer(value);
}

void JsonOutput::field(std::string_view name, const QString& value) {
    key(name);
    string(value);
}

// ---- JsonTextWriter ----

struct JsonTextWriter::Impl {
    // The buffer is declared before the writer because members are initialised in that order and
    // the writer takes the buffer.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

JsonTextWriter::JsonTextWriter() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr must be able to delete it.
JsonTextWriter::~JsonTextWriter() = default;

void JsonTextWriter::startObject() {
    m_impl->writer.StartObject();
}
void JsonTextWriter::endObject() {
    m_impl->writer.EndObject();
}
void JsonTextWriter::startArray() {
    m_impl->writer.StartArray();
}
void JsonTextWriter::endArray() {
    m_impl->writer.EndArray();
}

void JsonTextWriter::key(std::string_view name) {
    // The length is passed along, so the view needs no terminating zero.
    m_impl->writer.Key(name.data(), rapidjson::SizeType(name.size()));
}

void JsonTextWriter::null() {
    m_impl->writer.Null();
}
void JsonTextWriter::boolean(bool value) {
    m_impl->writer.Bool(value);
}
void JsonTextWriter::integer(qint64 value) {
    m_impl->writer.Int64(value);
}

void JsonTextWriter::number(double value) {
    // JSON has no NaN or infinity; the writer would emit nothing and break the text.
    if (std::isfinite(value))
        m_impl->writer.Double(value);
    else
        m_impl->writer.Null();
}

void JsonTextWriter::string(std::string_view utf8) {
    m_impl->writer.String(utf8.data(), rapidjson::SizeType(utf8.size()));
}

// Returns a copy of the bytes. They form a whole JSON document only once the outermost value is
// closed.
QByteArray JsonTextWriter::text() const {
    return QByteArray(m_impl->buffer.GetString(), qsizetype(m_impl->buffer.GetSize()));
}

// ---- JsonLogFormWriter ----

JsonLogFormWriter::JsonLogFormWriter(std::initializer_list<std::string_view> omittedKeys)
    : m_omittedKeys(omittedKeys) {}

// Clears m_skipNextValue when it meets it, so an omitted key costs exactly one value. At the top
// level no container is open and no separator is due.
bool JsonLogFormWriter::beginValue() {
    if (m_skipDepth > 0)
        return false;
    if (m_skipNextValue) {
        m_skipNextValue = false;
        return false;
    }
    // A value in an object follows its key, which already wrote the separator.
    if (!m_hasElement.empty() && !m_inObject.back()) {
        if (m_hasElement.back())
            m_text.append(", ");
        m_hasElement.back() = true;
    }
    return true;
}

void JsonLogFormWriter::startObject() {
    startContainer('{', true);
}
void JsonLogFormWriter::endObject() {
    endContainer('}');
}
void JsonLogFormWriter::startArray() {
    startContainer('[', false);
}
void JsonLogFormWriter::endArray() {
    endContainer(']');
}

// An omitted container turns the pending skip into a depth, which nested containers raise and
// their ends lower. For an omitted {a: [1]} it runs 1, 2, 1, 0, and output resumes after the last
// end.
void JsonLogFormWriter::startContainer(char opening, bool isObject) {
    if (m_skipDepth > 0 || m_skipNextValue) {
        m_skipNextValue = false;
        ++m_skipDepth;
        return;
    }
    // Both skip states are ruled out above, so the result is not needed. The call comes before the
    // pushes because the separator belongs to the enclosing container.
    beginValue();
    m_text.append(opening);
    m_hasElement.push_back(false);
    m_inObject.push_back(isObject);
}

void JsonLogFormWriter::endContainer(char closing) {
    // A skipped container pushed nothing on the two stacks, so nothing may be popped for it.
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    m_text.append(closing);
    m_hasElement.pop_back();
    m_inObject.pop_back();
}

void JsonLogFormWriter::key(std::string_view name) {
    if (m_skipDepth > 0)
        return;
    // Leaves before any separator is written: omitting a from {a: 1, b: 2} gives {b: 2}. The
    // omitted names are held as views, so their text must outlive the writer.
    if (std::find(m_omittedKeys.begin(), m_omittedKeys.end(), name) != m_omittedKeys.end()) {
        m_skipNextValue = true;
        return;
    }
    if (m_hasElement.back())
        m_text.append(", ");
    m_hasElement.back() = true;
    m_text.append(name.data(), qsizetype(name.size())).append(": ");
}

void JsonLogFormWriter::null() {
    if (beginValue())
        m_text.append("null");
}

void JsonLogFormWriter::boolean(bool value) {
    if (beginValue())
        m_text.append(value ? "true" : "false");
}

void JsonLogFormWriter::integer(qint64 value) {
    if (beginValue())
        m_text.append(QByteArray::number(value));
}

void JsonLogFormWriter::number(double value) {
    if (!beginValue())
        return;
    char digits[32];
    // to_chars gives the shortest text that reads back as the same value, without a terminating
    // zero; 32 characters hold any double. 5 becomes "5" and then "5.0", while 100000 becomes
    // "1e+05" and stays so. The finite check below keeps "inf" from turning into "inf.0".
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    const std::string_view text(digits, result.ptr);
    m_text.append(text.data(), qsizetype(text.size()));
    // Same floating-point form as on the wire: 5 is written 5.0.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string_view::npos)
        m_text.append(".0");
}

void JsonLogFormWriter::string(std::string_view utf8) {
    if (beginValue())
        m_text.append(utf8.data(), qsizetype(utf8.size()));
}

} // namespace kiosk
