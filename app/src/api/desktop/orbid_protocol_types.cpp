#include "api/desktop/orbid_protocol_types.h"

#include "api/desktop/json_record_reader.h"

#include <charconv>
#include <cstring>

namespace kiosk {

namespace {

template <typename E> std::optional<std::string_view> toWire(E value) {
    return mapKeyOfValue(EnumInfo<E>::entries, value);
}

template <typename E> std::optional<std::string_view> toWire(const std::optional<E>& value) {
    return value ? toWire(*value) : std::nullopt;
}

} // namespace

KioskFilesetStatus filesetStatusFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<KioskFilesetStatus>::entries, text, KioskFilesetStatus::invalid);
}
std::optional<std::string_view> filesetStatusToString(KioskFilesetStatus value) {
    return toWire(value);
}

std::optional<KioskFilesetInstallability> filesetInstallabilityFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<KioskFilesetInstallability>::entries, text,
                           std::optional<KioskFilesetInstallability>());
}
std::optional<std::string_view> filesetInstallabilityToString(KioskFilesetInstallability value) {
    return toWire(value);
}

std::optional<KioskFilesetRebootMode> rebootModeFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<KioskFilesetRebootMode>::entries, text,
                           std::optional<KioskFilesetRebootMode>());
}
std::optional<std::string_view> rebootModeToString(KioskFilesetRebootMode value) {
    return toWire(value);
}

KioskInfoFilesetType filesetTypeFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<KioskInfoFilesetType>::entries, text,
                           KioskInfoFilesetType::normalFileset);
}
std::optional<std::string_view> filesetTypeToString(KioskInfoFilesetType value) {
    return toWire(value);
}

LicenseAssignmentType licenseAssignmentFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<LicenseAssignmentType>::entries, text,
                           LicenseAssignmentType::assignLicenseToUser);
}
std::optional<std::string_view> licenseAssignmentToString(LicenseAssignmentType value) {
    return toWire(value);
}

std::optional<TrackingState> trackingStateFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<TrackingState>::entries, text, std::optional<TrackingState>());
}
std::optional<std::string_view> trackingStateToString(TrackingState value) {
    return toWire(value);
}

// ---- KioskFilesetDependency ----

KioskFilesetDependency KioskFilesetDependency::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"filesetRevisionId", "version", "filesetId"};
    const JsonRecordReader in(object, "KioskFilesetDependency", keys);
    return {
        .filesetRevisionId = in.integerOr("filesetRevisionId", -1),
        .version = in.integerOr("version", 0),
        .filesetId = in.optionalInteger("filesetId"),
    };
}

void KioskFilesetDependency::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("filesetRevisionId", filesetRevisionId);
    out.field("version", version);
    out.field("filesetId", filesetId);
    out.endObject();
}

// ---- Text blocks ----

TextSpan TextBlockBuilder::add(std::optional<std::string_view> text) {
    if (!text)
        return {};
    Q_ASSERT(m_count < maxTexts);
    m_texts[size_t(m_count++)] = *text;
    const TextSpan span{qint32(m_totalSize), qint32(text->size())};
    m_totalSize += qsizetype(text->size());
    return span;
}

QByteArray TextBlockBuilder::build() const {
    if (m_totalSize == 0)
        return QByteArray();
    QByteArray block(m_totalSize, Qt::Uninitialized);
    char* at = block.data();
    for (int index = 0; index < m_count; ++index) {
        const std::string_view text = m_texts[size_t(index)];
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    return block;
}

// ---- KioskInfoSize ----

KioskInfoSize::KioskInfoSize(qint64 value, const QString& displayValue) : value(value) {
    if (!displayValue.isEmpty())
        m_texts.set(0, displayValue);
}

QString KioskInfoSize::displayValue() const {
    const std::string_view text = displayValueUtf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

KioskInfoSize KioskInfoSize::fromJson(simdjson::dom::object object) {
    TextBlockBuilder texts;
    TextSpan displayValue;
    KioskInfoSize size = fromJson(object, texts, displayValue);
    size.m_texts = RecordTexts<1>(texts.build(), {displayValue});
    return size;
}

KioskInfoSize KioskInfoSize::fromJson(simdjson::dom::object object, TextBlockBuilder& texts,
                                      TextSpan& displayValue) {
    static constexpr JsonRecordKeys keys{"value", "displayValue"};
    const JsonRecordReader in(object, "KioskInfoSize", keys);
    KioskInfoSize size;
    if (const auto value = in.optionalValue("value"); value && value->is_string()) {
        // The byte count may come as a text of decimal digits.
        const std::string_view text = value->get_string().value_unsafe();
        const auto result = std::from_chars(text.data(), text.data() + text.size(), size.value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            in.fail("value", QStringLiteral("\"%1\" is not an integer")
                                 .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    } else {
        size.value = in.integerOr("value", 0);
    }
    displayValue = texts.add(in.optionalTextView("displayValue").value_or(std::string_view()));
    return size;
}

void KioskInfoSize::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("value", value);
    out.field("displayValue", std::optional(displayValueUtf8()));
    out.endObject();
}

// ---- KioskInfo ----

KioskInfo KioskInfo::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"categoryId", "title",          "iconData",    "description",
                                         "rating",     "itunesStoreUrl", "filesetType", "mdmIconId",
                                         "publisher",  "releaseDate",    "version",     "size"};
    const JsonRecordReader in(object, "KioskInfo", keys);
    KioskInfo info;
    // The texts, the size's too, go into one block, built once all are read.
    TextBlockBuilder texts;
    std::array<TextSpan, kTextCount> spans;
    info.categoryId = in.optionalInteger("categoryId");
    spans[kTitle] = texts.add(in.optionalTextView("title"));
    info.iconData = in.optionalBytes("iconData");
    spans[kDescription] = texts.add(in.optionalTextView("description"));
    info.rating = in.optionalNumber("rating");
    spans[kItunesStoreUrl] = texts.add(in.optionalTextView("itunesStoreUrl"));
    if (const auto type = in.optionalTextView("filesetType"))
        info.filesetType = filesetTypeFromString(*type);
    info.mdmIconId = in.optionalInteger("mdmIconId");
    spans[kPublisher] = texts.add(in.optionalTextView("publisher"));
    spans[kReleaseDate] = texts.add(in.optionalTextView("releaseDate"));
    spans[kVersion] = texts.add(in.optionalTextView("version"));
    TextSpan sizeText;
    if (const auto size = in.optionalObject("size"))
        info.size = KioskInfoSize::fromJson(*size, texts, sizeText);
    const QByteArray block = texts.build();
    info.m_texts = RecordTexts<kTextCount>(block, spans);
    if (info.size)
        info.size->m_texts = RecordTexts<1>(block, {sizeText});
    return info;
}

void KioskInfo::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("categoryId", categoryId);
    out.field("title", m_texts.view(kTitle));
    out.field("iconData", iconData);
    out.field("description", m_texts.view(kDescription));
    out.field("rating", rating);
    out.field("itunesStoreUrl", m_texts.view(kItunesStoreUrl));
    out.field("filesetType", toWire(filesetType));
    out.field("mdmIconId", mdmIconId);
    out.field("publisher", m_texts.view(kPublisher));
    out.field("releaseDate", m_texts.view(kReleaseDate));
    out.field("version", m_texts.view(kVersion));
    out.recordField("size", size);
    out.endObject();
}

// ---- KioskFileset ----

KioskFileset KioskFileset::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"filesetId",
                                         "filesetRevisionId",
                                         "status",
                                         "statusTime",
                                         "progress",
                                         "version",
                                         "downloadCount",
                                         "package",
                                         "update",
                                         "isVpp",
                                         "kioskInfo",
                                         "errorMessage",
                                         "packageUninstallable",
                                         "installability",
                                         "uninstallability",
                                         "reinstallability",
                                         "rebootMode",
                                         "dependencies",
                                         "dependentFilesetInstalled",
                                         "licenseAssignment",
                                         "rebootDeadlineDate",
                                         "triggerAssociationId",
                                         "distance"};
    const JsonRecordReader in(object, "KioskFileset", keys);
    // The mapped keys are read as texts with default "", so an absent key maps like an unknown text.
    const auto mappedText = [&](std::string_view key) { return in.optionalTextView(key).value_or(""); };
    KioskFileset fileset;
    fileset.filesetId = in.integerOr("filesetId", -1);
    fileset.filesetRevisionId = in.integerOr("filesetRevisionId", -1);
    fileset.status = filesetStatusFromString(mappedText("status"));
    fileset.statusTime = in.optionalInteger("statusTime");
    fileset.progress = in.optionalNumber("progress");
    fileset.version = in.optionalInteger("version");
    fileset.downloadCount = in.optionalInteger("downloadCount");
    fileset.package = in.optionalFlag("package");
    fileset.update = in.optionalFlag("update");
    fileset.isVpp = in.optionalFlag("isVpp");
    fileset.kioskInfo = KioskInfo::fromJson(in.requiredObject("kioskInfo"));
    fileset.errorMessage = in.optionalText("errorMessage");
    fileset.packageUninstallable = in.optionalFlag("packageUninstallable");
    fileset.installability = filesetInstallabilityFromString(mappedText("installability"));
    fileset.uninstallability = filesetInstallabilityFromString(mappedText("uninstallability"));
    fileset.reinstallability = filesetInstallabilityFromString(mappedText("reinstallability"));
    fileset.rebootMode = rebootModeFromString(mappedText("rebootMode"));
    fileset.dependencies = in.listOr<KioskFilesetDependency>("dependencies");
    fileset.dependentFilesetInstalled = in.optionalFlag("dependentFilesetInstalled");
    fileset.licenseAssignment = licenseAssignmentFromString(mappedText("licenseAssignment"));
    fileset.rebootDeadlineDate = in.optionalInteger("rebootDeadlineDate");
    fileset.triggerAssociationId = in.optionalInteger("triggerAssociationId");
    fileset.distance = in.optionalInteger("distance");
    return fileset;
}

void KioskFileset::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("filesetId", filesetId);
    out.field("filesetRevisionId", filesetRevisionId);
    out.field("status", toWire(status));
    out.field("statusTime", statusTime);
    out.field("progress", progress);
    out.field("version", version);
    out.field("downloadCount", downloadCount);
    out.field("package", package);
    out.field("update", update);
    out.field("isVpp", isVpp);
    out.key("kioskInfo");
    kioskInfo.toJson(out);
    out.field("errorMessage", errorMessage);
    out.field("packageUninstallable", packageUninstallable);
    out.field("installability", toWire(installability));
    out.field("uninstallability", toWire(uninstallability));
    out.field("reinstallability", toWire(reinstallability));
    out.field("rebootMode", toWire(rebootMode));
    out.listField("dependencies", dependencies);
    out.field("dependentFilesetInstalled", dependentFilesetInstalled);
    out.field("licenseAssignment", toWire(licenseAssignment));
    out.field("rebootDeadlineDate", rebootDeadlineDate);
    out.field("triggerAssociationId", triggerAssociationId);
    out.field("distance", distance);
    out.endObject();
}

// ---- KioskCategory / KioskCategoryResponse ----

KioskCategory KioskCategory::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"id", "parentId", "name", "iconData", "description"};
    const JsonRecordReader in(object, "KioskCategory", keys);
    return {
        .id = in.integerOr("id", -1),
        .parentId = in.integerOr("parentId", -1),
        .name = in.textOr("name", QString()),
        .iconData = in.optionalBytes("iconData"),
        .description = in.optionalText("description"),
    };
}

void KioskCategory::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("id", id);
    out.field("parentId", parentId);
    out.field("name", name);
    out.field("iconData", iconData);
    out.field("description", description);
    out.endObject();
}

KioskCategoryResponse KioskCategoryResponse::fromJson(simdjson::dom::object object) {
    return {.categories =
                JsonRecordReader(object, "KioskCategoryResponse").listOr<KioskCategory>("categories")};
}

void KioskCategoryResponse::toJson(JsonOutput& out) const {
    out.startObject();
    out.listField("categories", categories);
    out.endObject();
}

// ---- ModelProfile ----

ModelProfile ModelProfile::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"profileId", "fsId", "version", "reinstall", "forceReinstallCount"};
    const JsonRecordReader in(object, "ModelProfile", keys);
    return {
        .profileId = in.textOr("profileId", QString()),
        .fsId = in.integerOr("fsId", -1),
        .version = in.integerOr("version", 0),
        .reinstall = in.optionalFlag("reinstall"),
        .forceReinstallCount = in.optionalInteger("forceReinstallCount"),
    };
}

void ModelProfile::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("profileId", profileId);
    out.field("fsId", fsId);
    out.field("version", version);
    out.field("reinstall", reinstall);
    out.field("forceReinstallCount", forceReinstallCount);
    out.endObject();
}

// ---- DjangoServerData ----

DjangoServerData DjangoServerData::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"host", "serverSslPort", "sharedSecret", "enableServer",
                                         "uuid", "userData",      "machineId"};
    const JsonRecordReader in(object, "DjangoServerData", keys);
    return {
        .host = in.optionalText("host"),
        .serverSslPort = in.optionalInteger("serverSslPort"),
        .sharedSecret = in.optionalText("sharedSecret"),
        .enableServer = in.optionalFlag("enableServer"),
        .uuid = in.optionalText("uuid"),
        .userData = in.optionalText("userData"),
        .machineId = in.optionalText("machineId"),
    };
}

void DjangoServerData::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("host", host);
    out.field("serverSslPort", serverSslPort);
    out.field("sharedSecret", sharedSecret);
    out.field("enableServer", enableServer);
    out.field("uuid", uuid);
    out.field("userData", userData);
    out.field("machineId", machineId);
    out.endObject();
}

// ---- ControllerState ----

ControllerState ControllerState::fromJson(simdjson::dom::object object) {
    static constexpr JsonRecordKeys keys{"shouldReboot",
                                         "statusText",
                                         "progress",
                                         "message",
                                         "messageDetail",
                                         "categoryResponse",
                                         "itunesVppUrl",
                                         "allowUserDataCollection",
                                         "connected",
                                         "inventorySettings",
                                         "mdmSettings",
                                         "vppOrganizationName",
                                         "ignoreProfilesInfo",
                                         "lockedStatus",
                                         "enrolled",
                                         "softRebootDeadline",
                                         "forcedRebootDeadline",
                                         "deviceId",
                                         "trackingState",
                                         "fileset",
                                         "profiles"};
    const JsonRecordReader in(object, "ControllerState", keys);
    ControllerState state;
    state.shouldReboot = in.optionalFlag("shouldReboot");
    state.statusText = in.optionalText("statusText");
    state.progress = in.optionalNumber("progress");
    state.message = in.optionalText("message");
    state.messageDetail = in.optionalText("messageDetail");
    if (const auto categories = in.optionalObject("categoryResponse"))
        state.categoryResponse = KioskCategoryResponse::fromJson(*categories);
    state.itunesVppUrl = in.optionalText("itunesVppUrl");
    state.allowUserDataCollection = in.optionalFlag("allowUserDataCollection");
    state.connected = in.optionalFlag("connected");
    if (const auto settings = in.optionalObject("inventorySettings"))
        state.inventorySettings = DjangoServerData::fromJson(*settings);
    if (const auto settings = in.optionalObject("mdmSettings"))
        state.mdmSettings = DjangoServerData::fromJson(*settings);
    state.vppOrganizationName = in.optionalText("vppOrganizationName");
    state.ignoreProfilesInfo = in.optionalFlag("ignoreProfilesInfo");
    state.lockedStatus = in.optionalFlag("lockedStatus");
    state.enrolled = in.optionalFlag("enrolled");
    state.softRebootDeadline = in.optionalInteger("softRebootDeadline");
    state.forcedRebootDeadline = in.optionalInteger("forcedRebootDeadline");
    state.deviceId = in.optionalText("deviceId");
    // Absent means untracked; a text outside the map means nothing is known.
    if (const auto tracking = in.optionalTextView("trackingState"))
        state.trackingState = trackingStateFromString(*tracking);
    state.fileset = in.listOr<KioskFileset>("fileset");
    state.profiles = in.listOr<ModelProfile>("profiles");
    return state;
}

void ControllerState::toJson(JsonOutput& out) const {
    out.startObject();
    out.listField("fileset", fileset);
    out.field("shouldReboot", shouldReboot);
    out.field("statusText", statusText);
    out.field("progress", progress);
    out.field("message", message);
    out.field("messageDetail", messageDetail);
    out.recordField("categoryResponse", categoryResponse);
    out.field("itunesVppUrl", itunesVppUrl);
    out.field("allowUserDataCollection", allowUserDataCollection);
    out.listField("profiles", profiles);
    out.field("connected", connected);
    out.recordField("inventorySettings", inventorySettings);
    out.recordField("mdmSettings", mdmSettings);
    out.field("vppOrganizationName", vppOrganizationName);
    out.field("ignoreProfilesInfo", ignoreProfilesInfo);
    out.field("lockedStatus", lockedStatus);
    out.field("enrolled", enrolled);
    out.field("softRebootDeadline", softRebootDeadline);
    out.field("forcedRebootDeadline", forcedRebootDeadline);
    out.field("deviceId", deviceId);
    out.field("trackingState", toWire(trackingState));
    out.endObject();
}

QString ControllerState::toLogText() const {
    JsonLogFormWriter out({"sharedSecret"});
    toJson(out);
    return out.text();
}

} // namespace kiosk
