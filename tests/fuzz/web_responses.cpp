// The management server's JSON answers, one decoder per screen that asks: the first byte picks the
// decoder, the rest is the body. A body either decodes or is refused with JsonDecodeException.

#include "fuzz_support.h"
#include "models/information_screen_model.h"
#include "models/organization_information_model.h"
#include "models/utils/json_object_parser.h"
#include "models/vpp_invites_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kiosk;
    fuzz::logEverything();
    if (size < 1)
        return 0;
    const QByteArray body = fuzz::paddedCopy(data + 1, size - 1);
    simdjson::dom::parser parser;
    try {
        const simdjson::dom::object object = parseJsonObject(parser, body);
        switch (data[0] % 3) {
        case 0:
            (void)InformationScreenModel::fromJson(object).isEmpty();
            break;
        case 1:
            (void)OrganizationInformationModel::fromJson(object);
            break;
        case 2: {
            const VppInvitesModel invites = VppInvitesModel::fromJson(object);
            for (const VppOrganization& organization : invites.invitations)
                if (organization.inviteUrl.isEmpty())
                    fuzz::fuzzFailure("an invitation without an address is offered", QByteArray(body));
            break;
        }
        }
    } catch (const JsonDecodeException&) {
    }
    return 0;
}
