/*
 * Turns a parsed JSON answer into a welcome name and two lists of organisations, copying the texts
 * into Qt strings. The model's decoder runs the organisation decoder on each entry, then reads
 * that entry's status itself, since the organisation does not keep it. One bad entry throws out of
 * the whole decode.
 */
#include "models/vpp_invites_model.h"

#include "models/utils/json_record_reader.h"

namespace kiosk {

VppOrganization VppOrganization::fromJson(simdjson::dom::object json) {
    const JsonRecordReader in(json, "VppOrganization");
    const std::string_view name = in.requiredTextView("organization_name");
    return {QString::fromUtf8(name.data(), qsizetype(name.size())), in.textOr("invite_url", QString())};
}

VppInvitesModel VppInvitesModel::fromJson(simdjson::dom::object json) {
    const JsonRecordReader in(json, "VppInvitesModel");
    VppInvitesModel model;
    const std::string_view welcomeName = in.requiredTextView("welcome_name");
    model.welcomeName = QString::fromUtf8(welcomeName.data(), qsizetype(welcomeName.size()));
    const std::optional<simdjson::dom::array> users = in.optionalArray("users");
    if (!users)
        in.fail("users", QStringLiteral("required list is missing"));
    for (const simdjson::dom::element user : *users) {
        simdjson::dom::object entry;
        if (user.get(entry) != simdjson::SUCCESS)
            in.fail("users", QStringLiteral("every entry must be an object"));
        // Decoded before the status is looked at, so an entry without a name throws even when its
        // status would drop it.
        const VppOrganization organization = VppOrganization::fromJson(entry);
        const std::optional<QString> status =
            JsonRecordReader(entry, "VppOrganization").optionalText("status");
        // An absent or null status equals neither text, so the entry is dropped; so is a
        // "Registered" one with an empty link.
        if (status == QLatin1String("Registered") && !organization.inviteUrl.isEmpty())
            model.invitations.append(organization);
        else if (status == QLatin1String("Retired"))
            model.retired.append(organization);
    }
    return model;
}

const char* emptyVppInvitesJsonData() {
    return R"({"welcome_name": "", "users": []})";
}

VppInvitesModel emptyVppInvites() {
    simdjson::dom::parser parser;
    return VppInvitesModel::fromJson(parser.parse(std::string_view(emptyVppInvitesJsonData())).get_object());
}

} // namespace kiosk
