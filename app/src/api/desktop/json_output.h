// Encoding side of the daemon link's records.
//
// A record's toJson(JsonOutput&) walks its keys in table order; the output decides the form:
//   JsonTextWriter out;            record.toJson(out);   QByteArray wire = out.text();
//   JsonLogFormWriter log({"sharedSecret"}); state.toJson(log); QString line = log.text();
// Qt's JSON is not used here: it sorts keys and cannot tell 1 from 1.0.
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kiosk {

class JsonOutput {
public:
    virtual ~JsonOutput() = default;

    virtual void startObject() = 0;
    virtual void endObject() = 0;
    virtual void startArray() = 0;
    virtual void endArray() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void integer(qint64 value) = 0;
    // Always in floating-point form: 0.0 stays "0.0", 5 read as a number goes back as "5.0".
    virtual void number(double value) = 0;
    virtual void string(std::string_view utf8) = 0;

    void string(const QString& text);
    void string(const QByteArray& utf8) { string(std::string_view(utf8.constData(), utf8.size())); }

    // Helpers for the common "key: value or null" shape.
    void field(std::string_view name, const std::optional<bool>& value);
    void field(std::string_view name, const std::optional<qint64>& value);
    void field(std::string_view name, const std::optional<double>& value);
    void field(std::string_view name, const std::optional<QString>& value);
    void field(std::string_view name, const std::optional<QByteArray>& value);
    void field(std::string_view name, const std::optional<std::string_view>& value);
    void field(std::string_view name, qint64 value);
    void field(std::string_view name, const QString& value);
    // Writes a record (anything with toJson(JsonOutput&)) or null.
    template <typename Record> void recordField(std::string_view name, const std::optional<Record>& value) {
        key(name);
        if (value)
            value->toJson(*this);
        else
            null();
    }
    template <typename List> void listField(std::string_view name, const List& records) {
        key(name);
        startArray();
        for (const auto& record : records)
            record.toJson(*this);
        endArray();
    }
};

// Compact JSON text (no insignificant white space), UTF-8.
class JsonTextWriter final : public JsonOutput {
public:
    JsonTextWriter();
    ~JsonTextWriter() override;

    void startObject() override;
    void endObject() override;
    void startArray() override;
    void endArray() override;
    void key(std::string_view name) override;
    void null() override;
    void boolean(bool value) override;
    void integer(qint64 value) override;
    void number(double value) override;
    void string(std::string_view utf8) override;
    using JsonOutput::string;

    // The text written so far.
    QByteArray text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The log's key-value form: {key: value, list: [a, b], absent: null}; texts unquoted.
// Keys named in omittedKeys are left out together with their values, wherever they occur.
class JsonLogFormWriter final : public JsonOutput {
public:
    explicit JsonLogFormWriter(std::initializer_list<std::string_view> omittedKeys = {});

    void startObject() override;
    void endObject() override;
    void startArray() override;
    void endArray() override;
    void key(std::string_view name) override;
    void null() override;
    void boolean(bool value) override;
    void integer(qint64 value) override;
    void number(double value) override;
    void string(std::string_view utf8) override;
    using JsonOutput::string;

    QString text() const { return QString::fromUtf8(m_text); }

private:
    // Writes the separator before a value; false when the value belongs to an omitted key.
    bool beginValue();
    void startContainer(char opening, bool isObject);
    void endContainer(char closing);

    std::vector<std::string_view> m_omittedKeys;
    QByteArray m_text;
    // Per open container: whether it already holds an element, and whether it is an object.
    std::vector<bool> m_hasElement;
    std::vector<bool> m_inObject;
    // Depth of the value being skipped (0: not skipping).
    int m_skipDepth = 0;
    bool m_skipNextValue = false;
};

} // namespace kiosk
