#pragma once

// Filesets as the screens see them, built from the daemon's records (see api/desktop/convert_types.h).
//
//   QList<FilesetModel> list = co_await api.getFilesetsList(token);
//   const FilesetModel& f = list.first();
//   f.title(); f.type(); f.categoryName();
//   f.status();                     // live: read from the session's tracker on every call
//   connect(&f.statusModel(), &FilesetInstallationStatusModel::changed, ...);
//   f.iconUrl();                    // the web address when the icon is one
//   f.iconData();                   // otherwise the decoded image bytes, decoded once per content
//
// Models are plain values, fresh for every load; they share the tracker of their revision, which lives
// as long as the process.

#include "models/fileset_installation_status_adjuster.h"
#include "models/fileset_status.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace kiosk {

enum class FilesetType { all, update, app, book, profile }; // `all` is only the type filter's "any"
enum class FilesetRebootMode { none, soft, hard };
enum class FilesetInstallability {
    installable,
    uninstallable,
    deviceRequiresMDMEnrolment,
    dependencyIsNotInstallable,
    dependentIsInstalled,
    installed,
    notInstalled,
    notUninstallable,
    vppIsNotReinstallable,
    reinstallable,
};

// "FilesetType.app" and so on: the enum's name, a dot and the value's name.
QString toString(FilesetType type);
QString toString(FilesetRebootMode mode);
QString toString(FilesetInstallability installability);

// What list entries and the details screen share.
class FilesetModelBase {
public:
    struct Fields {
        qint64 filesetRevisionId = -1;
        QString title;
        FilesetType type = FilesetType::app;
        std::optional<QByteArray> icon; // as received: a web address or Base64 text (ASCII)
        std::optional<QString> publisher;
        std::optional<QString> itunesStoreUrl;
        std::optional<FilesetInstallability> installability;
        std::optional<FilesetInstallability> uninstallability;
        std::optional<FilesetRebootMode> rebootMode;
        QString description;
        bool isVpp = false;

        bool operator==(const Fields&) const = default;
    };

    qint64 filesetRevisionId() const { return m_fields.filesetRevisionId; }
    const QString& title() const { return m_fields.title; }
    FilesetInstallationStatusModel& statusModel() const { return *m_statusModel; }
    FilesetStatus status() const { return m_statusModel->status(); }
    FilesetType type() const { return m_fields.type; }
    const std::optional<QByteArray>& icon() const { return m_fields.icon; }
    // The icon's web address when the icon text is one ("^https?://", case-sensitive).
    std::optional<QString> iconUrl() const;
    // The decoded image when the icon is Base64 text; absent for web addresses, missing icons and
    // text that is not valid Base64 (logged once per distinct text).
    std::optional<QByteArray> iconData() const;
    const std::optional<QString>& publisher() const { return m_fields.publisher; }
    const std::optional<QString>& itunesStoreUrl() const { return m_fields.itunesStoreUrl; }
    std::optional<FilesetInstallability> installability() const { return m_fields.installability; }
    std::optional<FilesetInstallability> uninstallability() const { return m_fields.uninstallability; }
    std::optional<FilesetRebootMode> rebootMode() const { return m_fields.rebootMode; }
    const QString& description() const { return m_fields.description; }
    bool isVpp() const { return m_fields.isVpp; }

protected:
    FilesetModelBase(Fields fields, FilesetInstallationStatusModel& statusModel);
    FilesetModelBase(const FilesetModelBase&) = default;
    FilesetModelBase& operator=(const FilesetModelBase&) = default;
    // Sorting and list building move entries; without these every move would copy each text.
    FilesetModelBase(FilesetModelBase&&) noexcept = default;
    FilesetModelBase& operator=(FilesetModelBase&&) noexcept = default;
    ~FilesetModelBase() = default;

    bool sameFields(const FilesetModelBase& other) const {
        return m_fields == other.m_fields && m_statusModel == other.m_statusModel;
    }

private:
    // The decoded Base64 icon, shared by a model's copies and filled at the first use: the entries
    // a reload keeps, and each row a view reads again, find it without a look-up of the icon cache
    // (which hashes the whole text). None for a missing icon or a web address.
    struct DecodedIcon {
        std::optional<std::optional<QByteArray>> bytes;
    };

    Fields m_fields;
    FilesetInstallationStatusModel* m_statusModel;
    std::shared_ptr<DecodedIcon> m_decodedIcon;
};

// One entry of the catalogue list.
class FilesetModel : public FilesetModelBase {
public:
    FilesetModel(Fields fields, FilesetInstallationStatusModel& statusModel, std::optional<qint64> categoryId,
                 std::optional<QString> categoryName);

    std::optional<qint64> categoryId() const { return m_categoryId; }
    const std::optional<QString>& categoryName() const { return m_categoryName; }
    // The title lower-cased once per load: the key of the list order and of the search.
    const QString& lowerCaseTitle() const { return m_lowerCaseTitle; }

    // Compares id, title, current status, type, icon and category name.
    bool operator==(const FilesetModel& other) const;
    // Every field and the category are the same, and so is the tracker: a reload that finds this
    // keeps the entry's row as it is (the status is read live from the tracker).
    bool sameContent(const FilesetModel& other) const {
        return sameFields(other) && m_categoryId == other.m_categoryId && m_categoryName == other.m_categoryName;
    }
    QString toString() const { return QStringLiteral("FilesetModel"); }

private:
    std::optional<qint64> m_categoryId;
    std::optional<QString> m_categoryName;
    QString m_lowerCaseTitle;
};

// The fileset shown on the details screen.
class FilesetDetailsModel : public FilesetModelBase {
public:
    FilesetDetailsModel(Fields fields, FilesetInstallationStatusModel& statusModel,
                        std::optional<QString> version, std::optional<QString> size,
                        std::optional<QDateTime> releaseDate);

    const std::optional<QString>& version() const { return m_version; }
    // Display text of the size, e.g. "12.3 MB".
    const std::optional<QString>& size() const { return m_size; }
    // Local time.
    const std::optional<QDateTime>& releaseDate() const { return m_releaseDate; }

    // Compares id, title, current status, description and icon.
    bool operator==(const FilesetDetailsModel& other) const;
    // Every field is the same, and so is the tracker (the status is read live from it).
    bool sameContent(const FilesetDetailsModel& other) const {
        return sameFields(other) && m_version == other.m_version && m_size == other.m_size
               && m_releaseDate == other.m_releaseDate;
    }
    QString toString() const { return QStringLiteral("FilesetDetailsModel"); }

private:
    std::optional<QString> m_version;
    std::optional<QString> m_size;
    std::optional<QDateTime> m_releaseDate;
};

// An update that is neither installed nor on its way out: the list puts these first, then orders by
// lower-cased title.
bool isNotInstalledUpdate(const FilesetModel& fileset);

} // namespace kiosk
