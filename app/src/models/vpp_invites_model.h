#pragma once

// The Volume Purchase Program organisations that invite this device's user, as the management
// server lists them.
//
//   VppInvitesModel model = VppInvitesModel::fromJson(body);  // throws JsonDecodeException
//   for (const VppOrganization& organization : model.invitations) ... open organization.inviteUrl

#include <QList>
#include <QString>
#include <simdjson.h>

namespace kiosk {

struct VppOrganization {
    QString organizationName;
    QString inviteUrl; // "" when absent or null

    static VppOrganization fromJson(simdjson::dom::object json);
    bool operator==(const VppOrganization&) const = default;
};

struct VppInvitesModel {
    QString welcomeName;
    // "Registered" entries with an invitation link, in the server's order.
    QList<VppOrganization> invitations;
    // "Retired" entries, in the server's order.
    QList<VppOrganization> retired;

    // "welcome_name" and "users" are required, as is each entry's "organization_name"; entries
    // with any other status are dropped.
    static VppInvitesModel fromJson(simdjson::dom::object json);
    bool operator==(const VppInvitesModel&) const = default;
};

// The JSON answer that stands for "no invitations": an empty welcome name and no users.
const char* emptyVppInvitesJsonData();
// emptyVppInvitesJsonData decoded.
VppInvitesModel emptyVppInvites();

} // namespace kiosk
