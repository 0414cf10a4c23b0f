#pragma once

// The organisation's contact information for the information screen, as the management server
// answers it.
//
//   InformationScreenModel model = InformationScreenModel::fromJson(body);  // throws JsonDecodeException
//   if (model.isEmpty()) ... "No company information available"

#include <QDateTime>
#include <QString>
#include <optional>
#include <simdjson.h>

namespace kiosk {

struct InformationScreenModel {
    QString organizationName;
    QString organizationShortName;
    QString organizationAddress;
    QString organizationEmail;
    QString organizationPhone;
    QString mdmServerHost;
    std::optional<QDateTime> lastVerified; // local time

    // Texts are trimmed, "" when absent or null; another JSON type, or a "last_verified" that is
    // not an ISO-8601 date-time, throws JsonDecodeException.
    static InformationScreenModel fromJson(simdjson::dom::object json);
    bool isEmpty() const;
    bool operator==(const InformationScreenModel&) const = default;
};

} // namespace kiosk
