#include "models/information_screen_model.h"

#include "models/utils/json_record_reader.h"

namespace kiosk {

namespace {

QString trimmedTextOrEmpty(const JsonRecordReader& in, std::string_view key) {
    return in.textOr(key, QString()).trimmed();
}

} // namespace

InformationScreenModel InformationScreenModel::fromJson(simdjson::dom::object json) {
    const JsonRecordReader in(json, "InformationScreenModel");
    InformationScreenModel model;
    model.organizationName = trimmedTextOrEmpty(in, "organization_name");
    model.organizationShortName = trimmedTextOrEmpty(in, "organization_short_name");
    model.organizationAddress = trimmedTextOrEmpty(in, "organization_address");
    model.organizationEmail = trimmedTextOrEmpty(in, "organization_email");
    model.organizationPhone = trimmedTextOrEmpty(in, "organization_phone");
    model.mdmServerHost = trimmedTextOrEmpty(in, "mdm_server_host");
    if (const std::optional<QString> text = in.optionalText("last_verified")) {
        // Fractions of any length and offsets are accepted; a text without offset is local time.
        const QDateTime time = QDateTime::fromString(*text, Qt::ISODateWithMs);
        // fromString gives an invalid QDateTime for text it cannot read and does not throw, so
        // this test must come before the conversion.
        if (!time.isValid())
            in.fail("last_verified", QStringLiteral("not an ISO-8601 date-time: ") + *text);
        model.lastVerified = time.toLocalTime();
    }
    return model;
}

// One filled field is enough to make the record non-empty, even lastVerified alone.
bool InformationScreenModel::isEmpty() const {
    return organizationName.isEmpty() && organizationShortName.isEmpty() && organizationAddress.isEmpty() &&
           organizationEmail.isEmpty() && organizationPhone.isEmpty() && mdmServerHost.isEmpty() &&
           !lastVerified;
}

} // namespace kiosk
