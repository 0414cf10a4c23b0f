#include "api/desktop/orbid_protocol_types.h"

#include "models/utils/json_record_reader.h"

#include <charconv>
#include <cstring>

namespace kiosk {

namespace {

// The view returned points at the static map text, so it outlives the record it was made for. A
// value with no row in the map gives no text rather than a made-up one.
template <typename E> std::optional<std::string_view> toWire(E value) {
    return mapKeyOfValue(EnumInfo<E>::entries, value);
}

// Chosen over the overload above when the field is optional, because it is the more specialised
// template. Without it the optional itself would be taken as E, and EnumInfo has no specialisation
// for that, so the call would not compile.
template <typename E> std::optional<std::string_view> toWire(const std::optional<E>& value) {
    return value ? toWire(*value) : std::nullopt;
}

// An enum's wire texts as record keys: thousands of filesets map several texts each, and one probe
// of a perfect hash costs less than a scan of the map.
template <typename E> struct WireKeys {
    static constexpr std::array<std::string_view, EnumInfo<E>::entries.size()> texts() {
        std::array<std::string_view, EnumInfo<E>::entries.size()> texts;
        for (size_t index = 0; index < texts.size(); ++index)
            texts[index] = EnumInfo<E>::entries[index].wire;
        return texts;
    }
    static constexpr JsonRecordKeys keys{texts()};
};

template <typename E, typename Default>
Q_ALWAYS_INLINE Default fromWire(std::string_view text, Default defaultValue) {
    const int index = WireKeys<E>::keys.indexOf(text);
    return index >= 0 ? Default(EnumInfo<E>::entries[size_t(index)].value) : defaultValue;
}

// The reads of the enums a fileset maps, with their decoding defaults, forced inline into the
// fileset's switch: a call hands its optional back through memory, and the read of it waits for
// the store (thousands of filesets, several texts each).
Q_ALWAYS_INLINE KioskFilesetStatus statusFromWire(std::string_view text) {
    return fromWire<KioskFilesetStatus>(text, KioskFilesetStatus::invalid);
}
Q_ALWAYS_INLINE std::optional<KioskFilesetInstallability> installabilityFromWire(std::string_view text) {
    return fromWire<KioskFilesetInstallability>(text, std::optional<KioskFilesetInstallability>());
}
Q_ALWAYS_INLINE std::optional<KioskFilesetRebootMode> rebootModeFromWire(std::string_view text) {
    return fromWire<KioskFilesetRebootMode>(text, std::optional<KioskFilesetRebootMode>());
}
Q_ALWAYS_INLINE LicenseAssignmentType licenseAssignmentFromWire(std::string_view text) {
    return fromWire<LicenseAssignmentType>(text, LicenseAssignmentType::assignLicenseToUser);
}

} // namespace

KioskFilesetStatus filesetStatusFromString(std::string_view text) {
    return statusFromWire(text);
}
std::optional<std::string_view> filesetStatusToString(KioskFilesetStatus value) {
    return toWire(value);
}

std::optional<KioskFilesetInstallability> filesetInstallabilityFromString(std::string_view text) {
    return installabilityFromWire(text);
}
std::optional<std::string_view> filesetInstallabilityToString(KioskFilesetInstallability value) {
    return toWire(value);
}

std::optional<KioskFilesetRebootMode> rebootModeFromString(std::string_view text) {
    return rebootModeFromWire(text);
}
std::optional<std::string_view> rebootModeToString(KioskFilesetRebootMode value) {
    return toWire(value);
}

// Two of these texts share length and sampled bytes (TypeAppStoreMacApp, TypeAppStoreiOSApp): a scan.
KioskInfoFilesetType filesetTypeFromString(std::string_view text) {
    return mapGetOrDefault(EnumInfo<KioskInfoFilesetType>::entries, text,
                           KioskInfoFilesetType::normalFileset);
}
std::optional<std::string_view> filesetTypeToString(KioskInfoFilesetType value) {
    return toWire(value);
}

LicenseAssignmentType licenseAssignmentFromString(std::string_view text) {
    return licenseAssignmentFromWire(text);
}
std::optional<std::string_view> licenseAssignmentToString(LicenseAssignmentType value) {
    return toWire(value);
}

std::optional<TrackingState> trackingStateFromString(std::string_view text) {
    return fromWire<TrackingState>(text, std::optional<TrackingState>());
}
std::optional<std::string_view> trackingStateToString(TrackingState value) {
    return toWire(value);
}

// ---- KioskFilesetDependency ----

template <typename Object> KioskFilesetDependency KioskFilesetDependency::fromJson(Object object) {
    static constexpr JsonRecordKeys keys{"filesetRevisionId", "version", "filesetId"};
    KioskFilesetDependency dependency;
    JsonFieldReader("KioskFilesetDependency", keys).readFields(object, [&](int key, const auto& field) {
        switch (key) {
        case keys["filesetRevisionId"]: dependency.filesetRevisionId = field.integer(); break;
        case keys["version"]: dependency.version = field.integer(); break;
        case keys["filesetId"]: dependency.filesetId = field.integer(); break;
        }
    });
    return dependency;
}

// filesetId is the one optional field: a dependency without it still has the key written, so the
// set of keys does not depend on the data.
void KioskFilesetDependency::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("filesetRevisionId", filesetRevisionId);
    out.field("version", version);
    out.field("filesetId", filesetId);
    out.endObject();
}

// ---- Text blocks ----

TextBlock TextArena::reserve(qsizetype size, char*& at) {
    if (size > kChunkSize / 4) {
        QByteArray own(size, Qt::Uninitialized);
        at = own.data();
        return {std::move(own), 0};
    }
    if (m_chunk.isNull() || m_used + size > kChunkSize) {
        m_chunk = QByteArray(kChunkSize, Qt::Uninitialized);
        m_bytes = m_chunk.data();
        m_used = 0;
    }
    // The chunk is shared with the records before: only its bytes past theirs are written.
    at = m_bytes + m_used;
    const TextBlock block{m_chunk, qint32(m_used)};
    m_used += size;
    return block;
}

TextBlock TextBlockBuilder::build(TextArena* arena) const {
    if (m_totalSize == 0)
        return {};
    char* at = nullptr;
    TextBlock block;
    if (arena) {
        block = arena->reserve(m_totalSize, at);
    } else {
        block.block = QByteArray(m_totalSize, Qt::Uninitialized);
        at = block.block.data();
    }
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

// Converts on each call, as only the UTF-8 form is kept. Code that just compares or writes the
// text can use displayValueUtf8() and avoid the QString.
QString KioskInfoSize::displayValue() const {
    const std::string_view text = displayValueUtf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

template <typename Object> KioskInfoSize KioskInfoSize::fromJson(Object object) {
    TextBlockBuilder texts;
    TextSpan displayValue;
    KioskInfoSize size = fromJson(object, texts, displayValue);
    size.m_texts = RecordTexts<1>(texts.build(), {displayValue});
    return size;
}

template <typename Object>
KioskInfoSize KioskInfoSize::fromJson(Object object, TextBlockBuilder& texts, TextSpan& displayValue) {
    static constexpr JsonRecordKeys keys{"value", "displayValue"};
    KioskInfoSize size;
    std::string_view displayText;
    JsonFieldReader("KioskInfoSize", keys).readFields(object, [&](int key, const auto& field) __attribute__((always_inline)) {
        switch (key) {
        case keys["value"]:
            if (field.isText()) {
                // The byte count may come as a text of decimal digits.
                const std::string_view text = field.textView();
                const auto result = std::from_chars(text.data(), text.data() + text.size(), size.value);
                if (result.ec != std::errc() || result.ptr != text.data() + text.size())
                    field.fail(QStringLiteral("\"%1\" is not an integer")
                                   .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
            } else {
                size.value = field.integer();
            }
            break;
        case keys["displayValue"]: displayText = field.textView(); break;
        }
    });
    displayValue = texts.add(displayText);
    return size;
}

void KioskInfoSize::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("value", value);
    // The optional made here always holds a value, so a size with no stored text passes an empty
    // text to the writer, not an absent one.
    out.field("displayValue", std::optional(displayValueUtf8()));
    out.endObject();
}

// ---- KioskInfo ----

template <typename Object> KioskInfo KioskInfo::fromJson(Object object, TextArena* arena) {
    KioskInfo info;
    readJson(object, info, arena);
    return info;
}

template <typename Object> void KioskInfo::readJson(Object object, KioskInfo& info, TextArena* arena) {
    static constexpr JsonRecordKeys keys{"categoryId", "title",          "iconData",    "description",
                                         "rating",     "itunesStoreUrl", "filesetType", "mdmIconId",
                                         "publisher",  "releaseDate",    "version",     "size"};
    // The texts, the size's too, go into one block, built once all are read.
    TextBlockBuilder texts;
    std::array<TextSpan, kTextCount> spans;
    TextSpan sizeText;
    JsonFieldReader("KioskInfo", keys).readFields(object, [&](int key, const auto& field) __attribute__((always_inline)) {
        switch (key) {
        case keys["categoryId"]: info.categoryId = field.integer(); break;
        case keys["title"]: spans[kTitle] = texts.add(field.textView()); break;
        case keys["iconData"]: info.iconData = field.bytes(); break;
        case keys["description"]: spans[kDescription] = texts.add(field.textView()); break;
        case keys["rating"]: info.rating = field.number(); break;
        case keys["itunesStoreUrl"]: spans[kItunesStoreUrl] = texts.add(field.textView()); break;
        case keys["filesetType"]: info.filesetType = filesetTypeFromString(field.textView()); break;
        case keys["mdmIconId"]: info.mdmIconId = field.integer(); break;
        case keys["publisher"]: spans[kPublisher] = texts.add(field.textView()); break;
        case keys["releaseDate"]: spans[kReleaseDate] = texts.add(field.textView()); break;
        case keys["version"]: spans[kVersion] = texts.add(field.textView()); break;
        case keys["size"]: info.size = KioskInfoSize::fromJson(field.object(), texts, sizeText); break;
        }
    });
    TextBlock block = texts.build(arena);
    if (info.size)
        info.size->m_texts = RecordTexts<1>(block, {sizeText});
    info.m_texts = RecordTexts<kTextCount>(std::move(block), spans);
}

void KioskInfo::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("categoryId", categoryId);
    // The views go to the writer straight from the block, so writing a fileset does not make a
    // QString for any of its six own texts.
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

namespace {

constexpr JsonRecordKeys kFilesetKeys{"filesetId",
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
// Named outside the template: clang 14 refuses the consteval call as an argument inside one.
constexpr int kKioskInfoKey = kFilesetKeys["kioskInfo"];

} // namespace

template <typename Object> KioskFileset KioskFileset::fromJson(Object object, TextArena* arena) {
    KioskFileset fileset;
    readJson(object, fileset, arena);
    return fileset;
}

template <typename Object> void KioskFileset::readJson(Object object, KioskFileset& fileset, TextArena* arena) {
    // Fields left out keep the defaults of the record, which are what their absence means; for the
    // mapped texts that is what an unknown text maps to.
    JsonFieldReader in("KioskFileset", kFilesetKeys);
    in.readFields(object, [&](int key, const auto& field) __attribute__((always_inline)) {
        switch (key) {
        case kFilesetKeys["filesetId"]: fileset.filesetId = field.integer(); break;
        case kFilesetKeys["filesetRevisionId"]: fileset.filesetRevisionId = field.integer(); break;
        case kFilesetKeys["status"]: fileset.status = statusFromWire(field.textView()); break;
        case kFilesetKeys["statusTime"]: fileset.statusTime = field.integer(); break;
        case kFilesetKeys["progress"]: fileset.progress = field.number(); break;
        case kFilesetKeys["version"]: fileset.version = field.integer(); break;
        case kFilesetKeys["downloadCount"]: fileset.downloadCount = field.integer(); break;
        case kFilesetKeys["package"]: fileset.package = field.flag(); break;
        case kFilesetKeys["update"]: fileset.update = field.flag(); break;
        case kFilesetKeys["isVpp"]: fileset.isVpp = field.flag(); break;
        case kFilesetKeys["kioskInfo"]: KioskInfo::readJson(field.object(), fileset.kioskInfo, arena); break;
        case kFilesetKeys["errorMessage"]: fileset.errorMessage = field.text(); break;
        case kFilesetKeys["packageUninstallable"]: fileset.packageUninstallable = field.flag(); break;
        case kFilesetKeys["installability"]: fileset.installability = installabilityFromWire(field.textView()); break;
        case kFilesetKeys["uninstallability"]:
            fileset.uninstallability = installabilityFromWire(field.textView());
            break;
        case kFilesetKeys["reinstallability"]:
            fileset.reinstallability = installabilityFromWire(field.textView());
            break;
        case kFilesetKeys["rebootMode"]: fileset.rebootMode = rebootModeFromWire(field.textView()); break;
        case kFilesetKeys["dependencies"]: fileset.dependencies = field.template list<KioskFilesetDependency>(); break;
        case kFilesetKeys["dependentFilesetInstalled"]: fileset.dependentFilesetInstalled = field.flag(); break;
        case kFilesetKeys["licenseAssignment"]: fileset.licenseAssignment = licenseAssignmentFromWire(field.textView()); break;
        case kFilesetKeys["rebootDeadlineDate"]: fileset.rebootDeadlineDate = field.integer(); break;
        case kFilesetKeys["triggerAssociationId"]: fileset.triggerAssociationId = field.integer(); break;
        case kFilesetKeys["distance"]: fileset.distance = field.integer(); break;
        }
    });
    in.require(kKioskInfoKey, "object");
}

// The DOM reads every record; the decoder of a whole state reads the filesets from its indexed text.
template KioskFilesetDependency KioskFilesetDependency::fromJson(simdjson::dom::object);
template KioskFilesetDependency KioskFilesetDependency::fromJson(IndexedObject);
template KioskInfoSize KioskInfoSize::fromJson(simdjson::dom::object);
template KioskInfo KioskInfo::fromJson(simdjson::dom::object, TextArena*);
template KioskFileset KioskFileset::fromJson(simdjson::dom::object, TextArena*);
template void KioskFileset::readJson(IndexedObject, KioskFileset&, TextArena*);

// Writes what was decoded, not the text received: keys outside the table are lost, and an unknown
// installability comes out as an absent value. A field added to the record must be added here too,
// or it is missing when the fileset is sent back in a request.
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
    // As the member is not optional, its object is written directly instead of through
    // recordField. Nothing may come between the key and the object that is its value.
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
    KioskCategory category;
    JsonFieldReader("KioskCategory", keys).readFields(object, [&](int key, const JsonField& field) {
        switch (key) {
        case keys["id"]: category.id = field.integer(); break;
        // A category without this key keeps -1, which is not the 0 of a top-level category.
        case keys["parentId"]: category.parentId = field.integer(); break;
        case keys["name"]: category.name = field.text(); break;
        case keys["iconData"]: category.iconData = field.bytes(); break;
        case keys["description"]: category.description = field.text(); break;
        }
    });
    return category;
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

// With a single key there is no table or switch; the list is fetched by name. In a ControllerState
// the response is itself optional, so no response and a response without categories remain
// different states.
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
    // reinstall and forceReinstallCount are optional in the record, so an absent flag stays
    // distinct from false and an absent count from 0. A left-out fsId stays -1.
    static constexpr JsonRecordKeys keys{"profileId", "fsId", "version", "reinstall", "forceReinstallCount"};
    ModelProfile profile;
    JsonFieldReader("ModelProfile", keys).readFields(object, [&](int key, const JsonField& field) {
        switch (key) {
        case keys["profileId"]: profile.profileId = field.text(); break;
        case keys["fsId"]: profile.fsId = field.integer(); break;
        case keys["version"]: profile.version = field.integer(); break;
        case keys["reinstall"]: profile.reinstall = field.flag(); break;
        case keys["forceReinstallCount"]: profile.forceReinstallCount = field.integer(); break;
        }
    });
    return profile;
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
    // Used for both "inventorySettings" and "mdmSettings" of the controller state, so a change to
    // these keys affects both. All seven fields are optional and none is demanded here.
    static constexpr JsonRecordKeys keys{"host", "serverSslPort", "sharedSecret", "enableServer",
                                         "uuid", "userData",      "machineId"};
    DjangoServerData data;
    JsonFieldReader("DjangoServerData", keys).readFields(object, [&](int key, const JsonField& field) {
        switch (key) {
        case keys["host"]: data.host = field.text(); break;
        case keys["serverSslPort"]: data.serverSslPort = field.integer(); break;
        case keys["sharedSecret"]: data.sharedSecret = field.text(); break;
        case keys["enableServer"]: data.enableServer = field.flag(); break;
        case keys["uuid"]: data.uuid = field.text(); break;
        case keys["userData"]: data.userData = field.text(); break;
        case keys["machineId"]: data.machineId = field.text(); break;
        }
    });
    return data;
}

void DjangoServerData::toJson(JsonOutput& out) const {
    out.startObject();
    out.field("host", host);
    out.field("serverSslPort", serverSslPort);
    // The secret is written like any other field, so leaving it out is up to the writer passed in.
    // toLogText names this key to its writer; rename it here and it must be renamed there.
    out.field("sharedSecret", sharedSecret);
    out.field("enableServer", enableServer);
    out.field("uuid", uuid);
    out.field("userData", userData);
    out.field("machineId", machineId);
    out.endObject();
}

// ---- ControllerState ----

ControllerState ControllerState::fromJson(simdjson::dom::object object) {
    // The order of this table only numbers the keys and need not match toJson: "fileset" and
    // "profiles" stand last here but are written first and tenth.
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
    // Decoding starts from a new record and merges nothing from an earlier state, so a key left
    // out falls back to its default instead of keeping the previous value.
    ControllerState state;
    JsonFieldReader("ControllerState", keys).readFields(object, [&](int key, const JsonField& field) {
        switch (key) {
        case keys["shouldReboot"]: state.shouldReboot = field.flag(); break;
        case keys["statusText"]: state.statusText = field.text(); break;
        case keys["progress"]: state.progress = field.number(); break;
        case keys["message"]: state.message = field.text(); break;
        case keys["messageDetail"]: state.messageDetail = field.text(); break;
        case keys["categoryResponse"]:
            state.categoryResponse = KioskCategoryResponse::fromJson(field.object());
            break;
        case keys["itunesVppUrl"]: state.itunesVppUrl = field.text(); break;
        case keys["allowUserDataCollection"]: state.allowUserDataCollection = field.flag(); break;
        case keys["connected"]: state.connected = field.flag(); break;
        case keys["inventorySettings"]: state.inventorySettings = DjangoServerData::fromJson(field.object()); break;
        case keys["mdmSettings"]: state.mdmSettings = DjangoServerData::fromJson(field.object()); break;
        case keys["vppOrganizationName"]: state.vppOrganizationName = field.text(); break;
        case keys["ignoreProfilesInfo"]: state.ignoreProfilesInfo = field.flag(); break;
        case keys["lockedStatus"]: state.lockedStatus = field.flag(); break;
        case keys["enrolled"]: state.enrolled = field.flag(); break;
        case keys["softRebootDeadline"]: state.softRebootDeadline = field.integer(); break;
        case keys["forcedRebootDeadline"]: state.forcedRebootDeadline = field.integer(); break;
        case keys["deviceId"]: state.deviceId = field.text(); break;
        // Absent means untracked (the record's default); a text outside the map means nothing is known.
        case keys["trackingState"]: state.trackingState = trackingStateFromString(field.textView()); break;
        case keys["fileset"]: state.fileset = field.list<KioskFileset>(); break;
        case keys["profiles"]: state.profiles = field.list<ModelProfile>(); break;
        }
    });
    return state;
}

// The order of these calls is the order on the wire. toLogText runs through the same calls, so a
// field added here appears in the log as well; a secret one has to be added to the list there.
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
    // The list holds key names, not paths, which is how one entry covers the shared secret of both
    // the inventory and the MDM settings. The text is taken only after toJson has closed the
    // outermost object.
    JsonLogFormWriter out({"sharedSecret"});
    toJson(out);
    return out.text();
}

} // namespace kiosk
