#pragma once

#include "services/app_configuration/desktop/orbid_configuration_service.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <plist/plist.h>
#include <type_traits>

namespace kiosk {

// Reads the daemon's property list (XML or binary) and follows its changes.
class OrbidConfigurationServiceMac : public OrbidConfigurationService {
public:
    static QString daemonConfigPath() { return QStringLiteral("/usr/local/etc/orbid.plist"); }

    // Reads the file named by the environment variable VELBROOK_ORBID_PLIST when it is set
    // and not empty, else the daemon's file; the variable is looked at only here.
    OrbidConfigurationServiceMac();
    explicit OrbidConfigurationServiceMac(QString path);

    const QString& path() const { return m_path; }

    ConfigurationSubscription onUpdate(Listener onRecord) override;

protected:
    void open() override;
    void close() override;
    ConfigValue lookup(const QString& key) const override;

private:
    struct PlistDeleter {
        void operator()(plist_t node) const { plist_free(node); }
    };
    using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistDeleter>;

    static bool _isBinaryPlist(const QByteArray& bytes);
    // The file's root dictionary; throws ConfigReaderException.
    PlistPtr _readPlistAsMap() const;
    void reportUnwatchable(int error) const;

    QString m_path;
    PlistPtr m_dictionary; // only between open() and close()
};

} // namespace kiosk
