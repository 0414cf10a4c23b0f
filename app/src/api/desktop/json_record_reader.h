// Decoding side of the daemon link's records: typed reads of one JSON object's keys.
//
//   JsonRecordReader in(object, "KioskFileset");
//   qint64 id = in.integerOr("filesetId", -1);          // absent or null -> default
//   std::optional<QString> title = in.optionalText("title");
//   KioskInfo info = KioskInfo::fromJson(in.requiredObject("kioskInfo"));
//
// A value of another JSON type, or a missing required key, throws JsonDecodeException naming the
// record and the key. With duplicate keys the first one wins (simdjson's lookup finds the first).
#pragma once

#include "utils/kiosk_exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <simdjson.h>
#include <string_view>

namespace kiosk {

class JsonDecodeException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("JsonDecodeException"); }
};

class JsonRecordReader {
public:
    JsonRecordReader(simdjson::dom::object object, const char* recordName)
        : m_object(object), m_recordName(recordName) {}

    std::optional<qint64> optionalInteger(std::string_view key) const;
    qint64 integerOr(std::string_view key, qint64 defaultValue) const;
    qint64 requiredInteger(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<bool> optionalFlag(std::string_view key) const;
    // Views into the parsed document: valid as long as the document.
    std::optional<std::string_view> optionalTextView(std::string_view key) const;
    std::string_view requiredTextView(std::string_view key) const;
    std::optional<QString> optionalText(std::string_view key) const;
    QString textOr(std::string_view key, const QString& defaultValue) const;
    // For big ASCII texts (Base64 icons): kept as bytes, no UTF-16 conversion.
    std::optional<QByteArray> optionalBytes(std::string_view key) const;
    std::optional<simdjson::dom::object> optionalObject(std::string_view key) const;
    simdjson::dom::object requiredObject(std::string_view key) const;
    std::optional<simdjson::dom::array> optionalArray(std::string_view key) const;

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
    // The value under key; none when the key is absent or null.
    std::optional<simdjson::dom::element> find(std::string_view key) const;
    simdjson::dom::object elementAsObject(std::string_view key, simdjson::dom::element element) const;

    simdjson::dom::object m_object;
    const char* m_recordName;
};

} // namespace kiosk
