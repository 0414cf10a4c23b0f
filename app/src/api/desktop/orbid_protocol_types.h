// The daemon's enums with their wire texts, and the controller-state records.
//
//   KioskFilesetStatus s = filesetStatusFromString("INSTALLED");        // unknown text -> invalid
//   std::optional<std::string_view> wire = filesetStatusToString(s);    // "INSTALLED"
//   QString forLog = enumLogText(s);                                    // "KioskFilesetStatus.installed"
//   ControllerState state = ControllerState::fromJson(object);         // throws JsonDecodeException
//   QString line = state.toLogText();                                   // key: value form, no secrets
//
// Records are plain values (optional fields are std::optional, texts QString, Base64 icons QByteArray)
// and compare by value. toJson writes every key of the record in wire order, absent values as null.
//
// The presentation texts of a fileset (KioskInfo and its size) are kept as UTF-8 instead: the daemon
// resends the whole state, thousands of filesets, on every change. A QString per text would cost an
// allocation and a UTF-16 conversion each, mostly for texts never shown; so each fileset's texts are
// copied into one shared UTF-8 block (for a state's walk, a share of a chunk: see TextArena), and the
// accessors make a QString only when asked:
//   std::optional<QString> title = fileset.kioskInfo.title();
//   fileset.kioskInfo.setTitle(QStringLiteral("Writer"));   // for records built in code
#pragma once

#include "api/desktop/json_output.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <simdjson.h>
#include <string_view>

namespace kiosk {

// One row of an enum's string map: the wire text, the value and the value's name for log lines.
template <typename E> struct EnumEntry {
    std::string_view wire;
    E value;
    std::string_view name;
};

// The enum value that map gives for text, or defaultValue when text is not a key.
// defaultValue may be std::optional<E> for maps whose default is "no value".
template <typename Map, typename Default>
Default mapGetOrDefault(const Map& map, std::string_view text, Default defaultValue) {
    // Size and first byte before a comparison: thousands of filesets map several texts each.
    for (const auto& entry : map)
        if (entry.wire.size() == text.size() && (text.empty() || entry.wire.front() == text.front()) &&
            entry.wire == text)
            return entry.value;
    return defaultValue;
}

// The first key (in map order) whose value equals value; none when no key has it.
template <typename Map, typename E> std::optional<std::string_view> mapKeyOfValue(const Map& map, E value) {
    for (const auto& entry : map)
        if (entry.value == value)
            return entry.wire;
    return std::nullopt;
}

// Specialised per enum: static constexpr typeName and entries (the string map in wire order).
template <typename E> struct EnumInfo;

// "EnumName.valueName", as log lines write enum values; no value prints as "null".
template <typename E> QString enumLogText(std::optional<E> value) {
    if (!value)
        return QStringLiteral("null");
    for (const auto& entry : EnumInfo<E>::entries)
        if (entry.value == *value)
            return QString::fromLatin1(EnumInfo<E>::typeName) + u'.' + QString::fromLatin1(entry.name);
    return QStringLiteral("null");
}

enum class KioskFilesetStatus {
    notInstalled,
    waitingForInstallation,
    downloading,
    installing,
    installed,
    uninstalling,
    reinstall,
    installFailed,
    appStoreVppUserNotAssociated,
    appStoreFatalError,
    appStoreLicenseAssociated,
    appStoreNotEnoughLicenses,
    appStoreNoLicenseNeeded,
    appStoreNoVppUser,
    appStoreVppUserRetired,
    appStoreNoVppToken,
    appStoreInstalled,
    appStoreInstalling,
    appStoreAssetNotDeviceAssignable,
    waitingForDownload,
    mdmEnrollmentMissing,
    mdmOsUpdatePreparing,
    invalid,
};

enum class KioskFilesetInstallability {
    installable,
    uninstallable,
    deviceRequiresMDMEnrolment,
    dependencyIsNotInstallable,
    dependentIsInstalled,
    installed,
    notInstalled,
    notUninstallable,
    reinstallable,
    vppIsNotReinstallable,
};

enum class KioskFilesetRebootMode { none, soft, hard };

enum class KioskInfoFilesetType {
    normalFileset,
    appStoreMacApp,
    appStoreiOSApp,
    appStoreBook,
    appStoreUniversalApp,
    profile,
    osUpdate,
    autoPkg,
    winget,
};

enum class LicenseAssignmentType {
    assignLicenseToUser,
    assignLicenseToDevice,
    assignLicenseToDeviceIfPossible
};

enum class TrackingState { untracked, tracked, missing };

template <> struct EnumInfo<KioskFilesetStatus> {
    using E = KioskFilesetStatus;
    static constexpr std::string_view typeName = "KioskFilesetStatus";
    static constexpr std::array<EnumEntry<E>, 23> entries{{
        {"NOT_INSTALLED", E::notInstalled, "notInstalled"},
        {"WAITING_FOR_INSTALLATION", E::waitingForInstallation, "waitingForInstallation"},
        {"DOWNLOADING", E::downloading, "downloading"},
        {"INSTALLING", E::installing, "installing"},
        {"INSTALLED", E::installed, "installed"},
        {"UNINSTALLING", E::uninstalling, "uninstalling"},
        {"REINSTALL", E::reinstall, "reinstall"},
        {"INSTALL_FAILED", E::installFailed, "installFailed"},
        {"APP_STORE_VPP_USER_NOT_ASSOCIATED", E::appStoreVppUserNotAssociated,
         "appStoreVppUserNotAssociated"},
        {"APP_STORE_FATAL_ERROR", E::appStoreFatalError, "appStoreFatalError"},
        {"APP_STORE_LICENSE_ASSOCIATED", E::appStoreLicenseAssociated, "appStoreLicenseAssociated"},
        {"APP_STORE_NOT_ENOUGH_LICENSES", E::appStoreNotEnoughLicenses, "appStoreNotEnoughLicenses"},
        {"APP_STORE_NO_LICENSE_NEEDED", E::appStoreNoLicenseNeeded, "appStoreNoLicenseNeeded"},
        {"APP_STORE_NO_VPP_USER", E::appStoreNoVppUser, "appStoreNoVppUser"},
        {"APP_STORE_VPP_USER_RETIRED", E::appStoreVppUserRetired, "appStoreVppUserRetired"},
        {"APP_STORE_NO_VPP_TOKEN", E::appStoreNoVppToken, "appStoreNoVppToken"},
        {"APP_STORE_INSTALLED", E::appStoreInstalled, "appStoreInstalled"},
        {"APP_STORE_INSTALLING", E::appStoreInstalling, "appStoreInstalling"},
        {"APP_STORE_ASSET_NOT_DEVICE_ASSIGNABLE", E::appStoreAssetNotDeviceAssignable,
         "appStoreAssetNotDeviceAssignable"},
        {"WAITING_FOR_DOWNLOAD", E::waitingForDownload, "waitingForDownload"},
        {"MDM_ENROLLMENT_MISSING", E::mdmEnrollmentMissing, "mdmEnrollmentMissing"},
        {"MDM_OS_UPDATE_PREPARING", E::mdmOsUpdatePreparing, "mdmOsUpdatePreparing"},
        {"INVALID", E::invalid, "invalid"},
    }};
};

template <> struct EnumInfo<KioskFilesetInstallability> {
    using E = KioskFilesetInstallability;
    static constexpr std::string_view typeName = "KioskFilesetInstallability";
    static constexpr std::array<EnumEntry<E>, 10> entries{{
        {"Installable", E::installable, "installable"},
        {"Uninstallable", E::uninstallable, "uninstallable"},
        {"DeviceRequiresMDMEnrolment", E::deviceRequiresMDMEnrolment, "deviceRequiresMDMEnrolment"},
        {"DependencyIsNotInstallable", E::dependencyIsNotInstallable, "dependencyIsNotInstallable"},
        {"DependentIsInstalled", E::dependentIsInstalled, "dependentIsInstalled"},
        {"Installed", E::installed, "installed"},
        {"NotInstalled", E::notInstalled, "notInstalled"},
        {"NotUninstallable", E::notUninstallable, "notUninstallable"},
        {"Reinstallable", E::reinstallable, "reinstallable"},
        {"VPPNotReinstallable", E::vppIsNotReinstallable, "vppIsNotReinstallable"},
    }};
};

template <> struct EnumInfo<KioskFilesetRebootMode> {
    using E = KioskFilesetRebootMode;
    static constexpr std::string_view typeName = "KioskFilesetRebootMode";
    static constexpr std::array<EnumEntry<E>, 3> entries{{
        {"None", E::none, "none"},
        {"Soft", E::soft, "soft"},
        {"Hard", E::hard, "hard"},
    }};
};

template <> struct EnumInfo<KioskInfoFilesetType> {
    using E = KioskInfoFilesetType;
    static constexpr std::string_view typeName = "KioskInfoFilesetType";
    static constexpr std::array<EnumEntry<E>, 9> entries{{
        {"TypeNormalFileset", E::normalFileset, "normalFileset"},
        {"TypeAppStoreMacApp", E::appStoreMacApp, "appStoreMacApp"},
        {"TypeAppStoreiOSApp", E::appStoreiOSApp, "appStoreiOSApp"},
        {"TypeAppStoreBook", E::appStoreBook, "appStoreBook"},
        {"TypeAppStoreUniversalApp", E::appStoreUniversalApp, "appStoreUniversalApp"},
        {"TypeProfile", E::profile, "profile"},
        {"TypeOSUpdate", E::osUpdate, "osUpdate"},
        {"TypeAutopkg", E::autoPkg, "autoPkg"},
        {"TypeWinget", E::winget, "winget"},
    }};
};

template <> struct EnumInfo<LicenseAssignmentType> {
    using E = LicenseAssignmentType;
    static constexpr std::string_view typeName = "LicenseAssignmentType";
    static constexpr std::array<EnumEntry<E>, 3> entries{{
        {"kAssignLicenseToUser", E::assignLicenseToUser, "assignLicenseToUser"},
        {"kAssignLicenseToDevice", E::assignLicenseToDevice, "assignLicenseToDevice"},
        {"kAssignLicenseToDeviceIfPossible", E::assignLicenseToDeviceIfPossible,
         "assignLicenseToDeviceIfPossible"},
    }};
};

template <> struct EnumInfo<TrackingState> {
    using E = TrackingState;
    static constexpr std::string_view typeName = "TrackingState";
    static constexpr std::array<EnumEntry<E>, 3> entries{{
        {"Untracked", E::untracked, "untracked"},
        {"Tracked", E::tracked, "tracked"},
        {"Missing", E::missing, "missing"},
    }};
};

// From-string (with each map's decoding default) and to-string pairs.
KioskFilesetStatus filesetStatusFromString(std::string_view text);
std::optional<std::string_view> filesetStatusToString(KioskFilesetStatus value);
std::optional<KioskFilesetInstallability> filesetInstallabilityFromString(std::string_view text);
std::optional<std::string_view> filesetInstallabilityToString(KioskFilesetInstallability value);
std::optional<KioskFilesetRebootMode> rebootModeFromString(std::string_view text);
std::optional<std::string_view> rebootModeToString(KioskFilesetRebootMode value);
KioskInfoFilesetType filesetTypeFromString(std::string_view text);
std::optional<std::string_view> filesetTypeToString(KioskInfoFilesetType value);
LicenseAssignmentType licenseAssignmentFromString(std::string_view text);
std::optional<std::string_view> licenseAssignmentToString(LicenseAssignmentType value);
std::optional<TrackingState> trackingStateFromString(std::string_view text);
std::optional<std::string_view> trackingStateToString(TrackingState value);

struct KioskFilesetDependency {
    qint64 filesetRevisionId = -1;
    qint64 version = 0;
    std::optional<qint64> filesetId;

    // Object: simdjson::dom::object or IndexedObject (json_record_reader.h).
    template <typename Object> static KioskFilesetDependency fromJson(Object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const KioskFilesetDependency&) const = default;
};

// Where one text lies in a text block; a negative size means no text.
struct TextSpan {
    qint32 offset = 0;
    qint32 size = -1;

    bool operator==(const TextSpan&) const = default;
};

// The place of one record's texts: a block and where in it they start.
struct TextBlock {
    QByteArray block;
    qint32 base = 0;
};

// Hands out room for the texts of many records from shared chunks: a walk of a whole state decodes
// thousands of filesets, and an allocation (and later a free) for each one's few hundred bytes costs
// more than reading them. A chunk lives as long as any record whose texts lie in it, so a kept
// record holds at most one chunk (kChunkSize bytes) beyond its own texts.
class TextArena {
public:
    static constexpr qsizetype kChunkSize = 8 * 1024;

    // Room for size bytes, to be written at `at`: the texts of a record that needs more than a
    // quarter chunk get a block of their own.
    TextBlock reserve(qsizetype size, char*& at);

private:
    QByteArray m_chunk;
    // The chunk's bytes, taken while it was not shared yet: writing through the handle would copy it.
    char* m_bytes = nullptr;
    qsizetype m_used = 0;
};

// Collects the UTF-8 texts of a record (and of records nested in it) and copies them into one
// block: a new allocation, or room in an arena.
class TextBlockBuilder {
public:
    static constexpr int maxTexts = 8;

    // text must stay valid until build(). Inline: a record adds its texts from the switch over its
    // fields, where a call passes the view through memory.
    Q_ALWAYS_INLINE TextSpan add(std::string_view text) {
        const TextSpan span{qint32(m_totalSize), qint32(text.size())};
        // An empty text needs no bytes, and its view may have no data at all (a key that is absent):
        // copying from it would be a copy from a null pointer.
        if (text.empty())
            return span;
        Q_ASSERT(m_count < maxTexts);
        m_texts[size_t(m_count++)] = text;
        m_totalSize += qsizetype(text.size());
        return span;
    }
    TextSpan add(std::optional<std::string_view> text) { return text ? add(*text) : TextSpan(); }
    TextBlock build(TextArena* arena = nullptr) const;

private:
    std::array<std::string_view, maxTexts> m_texts;
    int m_count = 0;
    qsizetype m_totalSize = 0;
};

// A record's N texts, UTF-8, in one implicitly shared block: copying the record shares it.
template <int N> class RecordTexts {
public:
    RecordTexts() = default;
    // spans are relative to block.base.
    RecordTexts(TextBlock block, const std::array<TextSpan, N>& spans)
        : m_block(std::move(block.block)), m_spans(spans) {
        for (TextSpan& span : m_spans)
            span.offset += block.base;
    }

    std::optional<std::string_view> view(int slot) const {
        const TextSpan span = m_spans[size_t(slot)];
        if (span.size < 0)
            return std::nullopt;
        return std::string_view(m_block.constData() + span.offset, size_t(span.size));
    }
    std::optional<QString> text(int slot) const {
        const auto utf8 = view(slot);
        if (!utf8)
            return std::nullopt;
        return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    }
    // Rebuilds the block with one text replaced.
    void set(int slot, const std::optional<QString>& text) {
        const QByteArray utf8 = text ? text->toUtf8() : QByteArray();
        TextBlockBuilder builder;
        std::array<TextSpan, N> spans;
        for (int index = 0; index < N; ++index)
            spans[size_t(index)] =
                builder.add(index != slot ? view(index)
                            : text        ? std::optional(std::string_view(utf8.constData(), size_t(utf8.size())))
                                          : std::nullopt);
        *this = RecordTexts(builder.build(), spans);
    }

    bool operator==(const RecordTexts& other) const {
        // Copies share their block (as the filesets a re-sent state repeats do): no text is read.
        if (m_block.constData() == other.m_block.constData() && m_spans == other.m_spans)
            return true;
        for (int slot = 0; slot < N; ++slot)
            if (view(slot) != other.view(slot))
                return false;
        return true;
    }

private:
    QByteArray m_block;
    std::array<TextSpan, size_t(N)> m_spans{};
};

class KioskInfoSize {
public:
    KioskInfoSize(qint64 value = 0, const QString& displayValue = QString());

    qint64 value = 0;

    QString displayValue() const;
    std::string_view displayValueUtf8() const { return m_texts.view(0).value_or(std::string_view()); }

    template <typename Object> static KioskInfoSize fromJson(Object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const KioskInfoSize& other) const {
        return value == other.value && displayValueUtf8() == other.displayValueUtf8();
    }

private:
    friend struct KioskInfo;
    // No text stored reads as "".
    RecordTexts<1> m_texts;
    // Decodes all but the text, whose place in the block being built is returned in displayValue.
    template <typename Object>
    static KioskInfoSize fromJson(Object object, TextBlockBuilder& texts, TextSpan& displayValue);
};

struct KioskInfo {
    std::optional<qint64> categoryId;
    std::optional<QByteArray> iconData; // Base64 text, ASCII
    std::optional<double> rating;
    std::optional<KioskInfoFilesetType> filesetType;
    std::optional<qint64> mdmIconId;
    std::optional<KioskInfoSize> size;

    std::optional<QString> title() const { return m_texts.text(kTitle); }
    std::optional<QString> description() const { return m_texts.text(kDescription); }
    std::optional<QString> itunesStoreUrl() const { return m_texts.text(kItunesStoreUrl); }
    std::optional<QString> publisher() const { return m_texts.text(kPublisher); }
    std::optional<QString> releaseDate() const { return m_texts.text(kReleaseDate); }
    std::optional<QString> version() const { return m_texts.text(kVersion); }

    void setTitle(const std::optional<QString>& text) { m_texts.set(kTitle, text); }
    void setDescription(const std::optional<QString>& text) { m_texts.set(kDescription, text); }
    void setItunesStoreUrl(const std::optional<QString>& text) { m_texts.set(kItunesStoreUrl, text); }
    void setPublisher(const std::optional<QString>& text) { m_texts.set(kPublisher, text); }
    void setReleaseDate(const std::optional<QString>& text) { m_texts.set(kReleaseDate, text); }
    void setVersion(const std::optional<QString>& text) { m_texts.set(kVersion, text); }

    // With an arena, the texts go into its chunks.
    template <typename Object> static KioskInfo fromJson(Object object, TextArena* arena = nullptr);
    // The same into a default record in place.
    template <typename Object> static void readJson(Object object, KioskInfo& info, TextArena* arena);
    void toJson(JsonOutput& out) const;
    bool operator==(const KioskInfo&) const = default;

private:
    enum TextSlot { kTitle, kDescription, kItunesStoreUrl, kPublisher, kReleaseDate, kVersion, kTextCount };
    RecordTexts<kTextCount> m_texts;
};

struct KioskFileset {
    qint64 filesetId = -1;
    qint64 filesetRevisionId = -1;
    KioskFilesetStatus status = KioskFilesetStatus::invalid;
    std::optional<qint64> statusTime;
    std::optional<double> progress;
    std::optional<qint64> version;
    std::optional<qint64> downloadCount;
    std::optional<bool> package;
    std::optional<bool> update;
    std::optional<bool> isVpp;
    KioskInfo kioskInfo;
    std::optional<QString> errorMessage;
    std::optional<bool> packageUninstallable;
    std::optional<KioskFilesetInstallability> installability;
    std::optional<KioskFilesetInstallability> uninstallability;
    std::optional<KioskFilesetInstallability> reinstallability;
    std::optional<KioskFilesetRebootMode> rebootMode;
    QList<KioskFilesetDependency> dependencies;
    std::optional<bool> dependentFilesetInstalled;
    LicenseAssignmentType licenseAssignment = LicenseAssignmentType::assignLicenseToUser;
    std::optional<qint64> rebootDeadlineDate;
    std::optional<qint64> triggerAssociationId;
    std::optional<qint64> distance;

    template <typename Object> static KioskFileset fromJson(Object object, TextArena* arena = nullptr);
    // The same into a default record in place: a walk of a whole state fills its list's elements.
    template <typename Object> static void readJson(Object object, KioskFileset& fileset, TextArena* arena);
    void toJson(JsonOutput& out) const;
    bool operator==(const KioskFileset&) const = default;
};

struct KioskCategory {
    qint64 id = -1;
    qint64 parentId = -1; // 0: a top-level category
    QString name;
    std::optional<QByteArray> iconData; // Base64 text, ASCII
    std::optional<QString> description;

    static KioskCategory fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const KioskCategory&) const = default;
};

struct KioskCategoryResponse {
    QList<KioskCategory> categories;

    static KioskCategoryResponse fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const KioskCategoryResponse&) const = default;
};

struct ModelProfile {
    QString profileId;
    qint64 fsId = -1; // compared with KioskFileset::filesetRevisionId
    qint64 version = 0;
    std::optional<bool> reinstall;
    std::optional<qint64> forceReinstallCount;

    static ModelProfile fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const ModelProfile&) const = default;
};

struct DjangoServerData {
    std::optional<QString> host;
    std::optional<qint64> serverSslPort;
    std::optional<QString> sharedSecret; // never logged; toLogText leaves it out
    std::optional<bool> enableServer;
    std::optional<QString> uuid;
    std::optional<QString> userData;
    std::optional<QString> machineId;

    static DjangoServerData fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    bool operator==(const DjangoServerData&) const = default;
};

struct ControllerState {
    QList<KioskFileset> fileset;
    std::optional<bool> shouldReboot;
    std::optional<QString> statusText;
    std::optional<double> progress;
    std::optional<QString> message;
    std::optional<QString> messageDetail;
    std::optional<KioskCategoryResponse> categoryResponse;
    std::optional<QString> itunesVppUrl;
    std::optional<bool> allowUserDataCollection;
    QList<ModelProfile> profiles;
    std::optional<bool> connected;
    std::optional<DjangoServerData> inventorySettings;
    std::optional<DjangoServerData> mdmSettings;
    std::optional<QString> vppOrganizationName;
    std::optional<bool> ignoreProfilesInfo;
    std::optional<bool> lockedStatus;
    std::optional<bool> enrolled;
    std::optional<qint64> softRebootDeadline;
    std::optional<qint64> forcedRebootDeadline;
    std::optional<QString> deviceId;
    std::optional<TrackingState> trackingState = TrackingState::untracked;

    static ControllerState fromJson(simdjson::dom::object object);
    void toJson(JsonOutput& out) const;
    // The record's key: value form for the log, without the two sharedSecret values.
    QString toLogText() const;
    bool operator==(const ControllerState&) const = default;
};

} // namespace kiosk
