#include "models/organization_information_model.h"

#include "models/utils/json_record_reader.h"

namespace kiosk {

OrganizationInformationModel OrganizationInformationModel::fromJson(simdjson::dom::object json) {
    const JsonRecordReader in(json, "OrganizationInformationModel");
    OrganizationInformationModel model;
    model.lostModeMessage = in.textOr("OrganizationLostModeMessage", QString()).trimmed();
    model.lostModeFootnote = in.textOr("OrganizationLostModeFootnote", QString()).trimmed();
    model.contactPhone = in.textOr("OrganizationPhone", QString()).trimmed();
    return model;
}

} // namespace kiosk
