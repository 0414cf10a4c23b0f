#include "services/app_configuration/desktop/orbid_configuration_service_mac.h"

#include "services/app_configuration/config_reader_exception.h"
#include "services/app_configuration/desktop/directory_watcher.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>

namespace kiosk {

namespace {

QString pathFromEnvironment() {
    const QString path = qEnvironmentVariable("VELBROOK_ORBID_PLIST");
    return path.isEmpty() ? OrbidConfigurationServiceMac::daemonConfigPath() : path;
}

// Offset of the first byte that does not start a well-formed UTF-8 sequence (no overlong
// forms, no surrogates, nothing above U+10FFFF, no truncated sequence), if any.
std::optional<qsizetype> firstInvalidUtf8(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int length = 0;
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                secondMin = 0xA0; // overlong
            else if (lead == 0xED)
                secondMax = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                secondMin = 0x90; // overlong
            else if (lead == 0xF4)
                secondMax = 0x8F; // above U+10FFFF
        } else {
            return i;
        }
        if (i + length > size || data[i + 1] < secondMin || data[i + 1] > secondMax)
            return i;
        for (int k = 2; k < length; ++k) {
            if (data[i + k] < 0x80 || data[i + k] > 0xBF)
                return i;
        }
        i += length;
    }
    return std::nullopt;
}

// Reads the whole file; returns 0 or the errno of the failing call. Plain POSIX calls so
// that every failure, a directory included, is described by the system's own text.
int readWholeFile(const QString& path, QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t size = ::read(fd, chunk, sizeof chunk);
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0)
            return errno;
        if (size == 0)
            return 0;
        bytes.append(chunk, size);
    }
}

} // namespace

OrbidConfigurationServiceMac::OrbidConfigurationServiceMac()
    : OrbidConfigurationServiceMac(pathFromEnvironment()) {}

OrbidConfigurationServiceMac::OrbidConfigurationServiceMac(QString path) : m_path(std::move(path)) {}

void OrbidConfigurationServiceMac::open() {
    m_dictionary = _readPlistAsMap();
}

void OrbidConfigurationServiceMac::close() {
    m_dictionary.reset();
}

ConfigValue OrbidConfigurationServiceMac::lookup(const QString& key) const {
    if (!m_dictionary)
        return std::monostate{};
    const plist_t node = plist_dict_get_item(m_dictionary.get(), key.toUtf8().constData());
    if (!node)
        return std::monostate{};
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        // A string may hold U+0000 or malformed UTF-8 (a binary list, or a surrogate reference in
        // XML): such a value is unusable and read as a value of the wrong type.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text || length > uint64_t(std::numeric_limits<qsizetype>::max()))
            return UnsupportedValue{};
        const QByteArray bytes = QByteArray::fromRawData(text, qsizetype(length));
        if (bytes.contains('\0') || firstInvalidUtf8(bytes))
            return UnsupportedValue{};
        return QString::fromUtf8(bytes);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // libplist keeps every integer as unsigned; negative numbers come back two's complement.
        return static_cast<qint64>(value);
    }
    default:
        return UnsupportedValue{};
    }
}

bool OrbidConfigurationServiceMac::_isBinaryPlist(const QByteArray& bytes) {
    return bytes.startsWith("bplist");
}

OrbidConfigurationServiceMac::PlistPtr OrbidConfigurationServiceMac::_readPlistAsMap() const {
    QByteArray bytes;
    if (const int error = readWholeFile(m_path, bytes)) {
        throw ConfigReaderException(QStringLiteral("Failed to read configuration file at %1: %2")
                                        .arg(m_path, QString::fromLocal8Bit(std::strerror(error))));
    }

    const auto parseFailure = [](const QString& reason) {
        return ConfigReaderException(QStringLiteral("Failed to parse configuration file: ") + reason);
    };
    if (bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        throw parseFailure(QStringLiteral("the file is too large"));

    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(bytes.size());
    if (_isBinaryPlist(bytes)) {
        plist_from_bin(bytes.constData(), length, &root);
        if (!root)
            throw parseFailure(QStringLiteral("not a valid binary property list"));
    } else {
        // libplist's XML reader lets malformed UTF-8 through, so it is checked here.
        if (const auto offset = firstInvalidUtf8(bytes)) {
            throw ConfigReaderException(
                QStringLiteral(
                    "Expected configuration file to be in UTF-8: invalid UTF-8 sequence at byte %1")
                    .arg(*offset));
        }
        plist_from_xml(bytes.constData(), length, &root);
        if (!root)
            throw parseFailure(QStringLiteral("not a valid XML property list"));
    }
    PlistPtr dictionary(root);
    if (plist_get_node_type(root) != PLIST_DICT)
        throw ConfigReaderException(QStringLiteral("Expected configuration file to contain key-value pairs"));
    return dictionary;
}

ConfigurationSubscription OrbidConfigurationServiceMac::onUpdate(Listener onRecord) {
    const QFileInfo file(m_path);
    auto watcher = std::make_unique<DirectoryWatcher>(file.absolutePath());
    if (const int error = watcher->start()) {
        reportUnwatchable(error);
        return {};
    }
    // Every event for the file is its own re-read; no coalescing, so no change is missed.
    const auto emitRecord = [this, onRecord = std::move(onRecord)] { onRecord(loadConfiguration()); };
    QObject::connect(watcher.get(), &DirectoryWatcher::entryChanged,
                     [fileName = file.fileName(), emitRecord](const QString& name) {
                         if (name == fileName)
                             emitRecord();
                     });
    // Dropped events may have hidden a change of the file.
    QObject::connect(watcher.get(), &DirectoryWatcher::eventsLost, emitRecord);
    QObject::connect(watcher.get(), &DirectoryWatcher::stopped,
                     [this](int error) { reportUnwatchable(error); });
    return ConfigurationSubscription([watcher = watcher.release()] { delete watcher; });
}

void OrbidConfigurationServiceMac::reportUnwatchable(int error) const {
    if (error == ENOENT || error == ENOTDIR) {
        logger().v(QStringLiteral("config directory does not exist; not tracking config changes"));
    } else {
        configLogger().w(QStringLiteral("cannot watch the config directory (%1); not tracking config changes")
                             .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
}

} // namespace kiosk
