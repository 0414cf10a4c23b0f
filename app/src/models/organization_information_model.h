#pragma once

// The organisation's texts for the missing-device dialog, as the management server answers them.
//
//   OrganizationInformationModel texts = OrganizationInformationModel::fromJson(body);
//   if (!texts.lostModeMessage.isEmpty()) ...

#include <QString>
#include <simdjson.h>

namespace kiosk {

struct OrganizationInformationModel {
    QString lostModeMessage;
    QString lostModeFootnote;
    QString contactPhone;

    // Texts are trimmed, "" when absent or null; another JSON type throws JsonDecodeException.
    static OrganizationInformationModel fromJson(simdjson::dom::object json);
    bool operator==(const OrganizationInformationModel&) const = default;
};

} // namespace kiosk
