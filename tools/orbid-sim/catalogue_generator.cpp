/*
 * Builds synthetic controller states of a chosen size, either as a catalogue object or as a ready
 * JSON message. generateCatalogue() runs one fixed-seed Random through generateFileset() for index
 * 0, 1, 2 and so on, then adds a category tree that does not depend on chance. All filesets draw
 * from that one sequence, so adding, removing or moving a draw changes the values that come after
 * it. Icons are real PNG files assembled here by hand, with a generator of their own.
 */
#include "catalogue_generator.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QtEndian>
#include <array>
#include <cmath>

namespace orbidsim {
namespace {

// SplitMix64: tiny, seedable and identical on every platform and Qt version, which keeps the
// generated catalogues byte-for-byte reproducible.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}

    // Steps the state by an odd constant, which visits all 2^64 states before repeating, and
    // scrambles a copy of it for the result. Unsigned wrap-around is part of the method, and a
    // seed of 0 works like any other.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Both ends are included: between(1, 50) adds a remainder of 0 to 49 to 1. low must not exceed
    // high. Equal bounds still use up a draw.
    int between(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    // The list must not be empty, as its size is the divisor. Returns a reference into the list,
    // so the list has to outlive the result. Repeated entries are picked more often.
    template <typename List> const auto& pick(const List& list) {
        return list[next() % quint64(list.size())];
    }

private:
    quint64 m_state;
};

// Table-driven CRC-32 in the bit-reversed form that PNG requires. The table holds the result of
// eight shift steps for each byte value: 128 shifts down to 1 in seven steps, and the eighth gives
// 0xEDB88320. Empty data gives 0.
quint32 crc32(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFU;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

// Lays out length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, so an empty IEND chunk takes 12 bytes. type must have four characters.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray typeAndData = QByteArray(type, 4) + data;
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += typeAndData;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(crc32(typeAndData), crc.data());
    return chunk + crc;
}

// A valid, uncompressed RGB PNG of the given side length, filled with a pattern derived from seed.
QByteArray generatePng(int side, quint32 seed) {
    // A separate generator seeded per icon, so drawing colours takes nothing from the catalogue's
    // sequence: the other fields stay the same with icons on or off.
    Random random(seed);
    const int red = random.between(40, 220), green = random.between(40, 220), blue = random.between(40, 220);
    QByteArray raw;
    raw.reserve(side * (1 + 3 * side));
    for (int y = 0; y < side; ++y) {
        raw.append('\0'); // filter type: none
        for (int x = 0; x < side; ++x) {
            // Coordinates are doubled so that the centre needs no fractions. With side 30 the
            // limit is 600: in row 15, x = 3 gives 24 * 24 = 576 and lies inside, x = 2 gives 676
            // and lies outside.
            const bool inCircle =
                (2 * x - side) * (2 * x - side) + (2 * y - side) * (2 * y - side) < side * side * 2 / 3;
            raw.append(char(inCircle ? 255 - red : red));
            raw.append(char(inCircle ? 255 - green : (green + x) % 256));
            raw.append(char(inCircle ? 255 - blue : (blue + y) % 256));
        }
    }
    QByteArray header(13, '\0');
    // Width and height are big-endian. The last three of the 13 bytes stay 0, which selects the
    // standard compression and filter methods and no interlacing.
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // colour type: RGB
    // Level 0 stores the pixels: the file size follows the side exactly, which is what callers size by.
    const QByteArray zlibStream = qCompress(raw, 0).mid(4); // drop Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlibStream) +
           pngChunk("IEND", QByteArray());
}

// Must keep kTopCategoryCount entries, since generateCategories() indexes it by that constant.
const QStringList kTopCategories = {"Productivity", "Development", "Graphics & Design", "Communication",
                                    "Security",     "Utilities",   "Education",         "Science"};
const QStringList kSubCategoryWords = {"Essentials", "Tools", "Suites", "Add-ons", "Drivers", "Viewers"};
const QStringList kTitleFirst = {"Nimbus", "Atlas",   "Quartz", "Harbor",  "Summit",
                                 "Cobalt", "Meadow",  "Vector", "Pioneer", "Beacon",
                                 "Falcon", "Juniper", "Orbit",  "Prism",   "Tundra"};
const QStringList kTitleSecond = {"Writer",  "Studio",   "Sync",   "Mail",   "Viewer",
                                  "Notes",   "Terminal", "Backup", "Player", "Designer",
                                  "Scanner", "Calendar", "Chat",   "Reader", "Monitor"};
const QStringList kPublishers = {"Northwind Software", "Contoso Ltd.",    "Fabrikam GmbH",
                                 "Tailspin Studios",   "Wide World Apps", "Litware SA",
                                 "Adatum Corporation"};
// Dealt out by index in turn, not at random, so any 12 consecutive filesets cover the whole list.
// Repeats set the proportions.
const QStringList kFilesetTypes = {
    "TypeNormalFileset",  "TypeNormalFileset", "TypeNormalFileset",  "TypeAutopkg",
    "TypeAppStoreMacApp", "TypeNormalFileset", "TypeAppStoreiOSApp", "TypeAppStoreUniversalApp",
    "TypeNormalFileset",  "TypeAppStoreBook",  "TypeProfile",        "TypeOSUpdate"};
// Repeats act as weights: half of the draws give NOT_INSTALLED, three in eight INSTALLED and one
// in eight INSTALL_FAILED.
const QStringList kStatuses = {"NOT_INSTALLED", "NOT_INSTALLED", "NOT_INSTALLED", "INSTALLED",
                               "INSTALLED",     "NOT_INSTALLED", "INSTALLED",     "INSTALL_FAILED"};
const QStringList kRebootModes = {"None", "None", "None", "Soft", "Hard"};
const QStringList kLicenseAssignments = {"kAssignLicenseToUser", "kAssignLicenseToDevice",
                                         "kAssignLicenseToDeviceIfPossible"};

constexpr int kCategoryCount = 50;
constexpr int kTopCategoryCount = 8;
constexpr int kSecondLevelEnd = 40; // ids 9..40 are second level, 41..50 third level

// Three levels, with parentId 0 for the top one. Id 9 gets parent 1 and word 9 / 8 = 1, making
// "Productivity Tools"; id 17 has the same parent but word 2, "Productivity Suites". Third-level
// parents go up in threes, from 9 for id 41 to 36 for id 50, which keeps them within the second
// level. A parent's id is lower than its child's, so parents come first in the list.
QJsonArray generateCategories() {
    QJsonArray categories;
    for (int id = 1; id <= kCategoryCount; ++id) {
        int parentId = 0;
        QString name;
        if (id <= kTopCategoryCount) {
            name = kTopCategories[id - 1];
        } else if (id <= kSecondLevelEnd) {
            parentId = 1 + (id - kTopCategoryCount - 1) % kTopCategoryCount;
            name = QStringLiteral("%1 %2").arg(kTopCategories[parentId - 1],
                                               kSubCategoryWords[(id / kTopCategoryCount) % 6]);
        } else {
            parentId = kTopCategoryCount + 1 + (id - kSecondLevelEnd - 1) * 3;
            name = QStringLiteral("Group %1").arg(id);
        }
        categories.append(QJsonObject{{"id", id},
                                      {"parentId", parentId},
                                      {"name", name},
                                      {"iconData", QJsonValue::Null},
                                      {"description", QStringLiteral("Applications for %1").arg(name)}});
    }
    return categories;
}

// Divides by powers of 1024: 524288 bytes read "0.5 MB" and 2048000000 read "1.9 GB". The unit is
// chosen before rounding, so a size just below the limit reads "1024.0 MB".
QString displaySize(qint64 bytes) {
    if (bytes >= 1024LL * 1024 * 1024)
        return QString::number(double(bytes) / (1024.0 * 1024 * 1024), 'f', 1) + QStringLiteral(" GB");
    return QString::number(double(bytes) / (1024.0 * 1024), 'f', 1) + QStringLiteral(" MB");
}

// Alternates between HTML for even indexes and plain text for odd ones, so a catalogue of two or
// more filesets contains both kinds.
QString description(int index, const QString& title, const QString& publisher) {
    if (index % 2 == 0) {
        return QStringLiteral("<p><b>%1</b> by %2 keeps your work moving.</p>"
                              "<ul><li>Fast start-up</li><li>Works offline</li><li>Managed settings</li></ul>"
                              "<p>Read the <a href=\"https://example.com/docs/%3\">documentation</a>.</p>")
            .arg(title, publisher)
            .arg(index);
    }
    return QStringLiteral("%1 is provided by %2. It is installed and kept up to date by your IT department; "
                          "contact the help desk if you need a licence or training.")
        .arg(title, publisher);
}

// The index fixes the type, the ids and the number in the title, which keeps titles distinct; the
// remaining variety comes from random draws. Status is drawn without regard to type, so a profile
// or a book can be INSTALL_FAILED too.
QJsonObject generateFileset(int index, Random& random, const GeneratorOptions& options) {
    const QString type = kFilesetTypes[index % kFilesetTypes.size()];
    const bool isStoreApp = type.startsWith(QLatin1String("TypeAppStore"));
    const QString title =
        QStringLiteral("%1 %2 %3").arg(random.pick(kTitleFirst), random.pick(kTitleSecond)).arg(index + 1);
    const QString publisher = random.pick(kPublishers);
    const qint64 sizeBytes = qint64(random.between(512, 2'000'000)) * 1024;
    const QDateTime released =
        QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC).addDays(random.between(0, 1400));
    const QString status = random.pick(kStatuses);
    const bool installed = status == QLatin1String("INSTALLED");

    QJsonValue icon = QJsonValue::Null;
    if (options.withIcons) {
        // Uncompressed RGB: about 3 bytes per pixel, and Base64 adds a third.
        const int pngBytes = options.iconBytes * 3 / 4;
        // iconBytes is the target for the Base64 text. For 4096 the PNG may take 3072 bytes, (3072
        // - 80) / 3 is about 997, and the side becomes 31. The two max calls keep tiny targets
        // from a negative root and from an image without pixels.
        const int side = std::max(1, int(std::sqrt(std::max(0, pngBytes - 80) / 3.0)));
        icon = QString::fromLatin1(generatePng(side, quint32(index)).toBase64());
    }

    // Entries in braces are evaluated from left to right, so the draws for category, rating and
    // version happen in the order written. Moving one of these lines changes the generated data.
    const QJsonObject kioskInfo{
        {"categoryId", random.between(1, kCategoryCount)},
        {"title", title},
        {"iconData", icon},
        {"description", description(index, title, publisher)},
        {"rating", double(random.between(10, 50)) / 10.0},
        {"itunesStoreUrl",
         isStoreApp ? QJsonValue(QStringLiteral("https://apps.apple.com/app/id%1").arg(600000000 + index))
                    : QJsonValue(QJsonValue::Null)},
        {"filesetType", type},
        {"mdmIconId", isStoreApp ? QJsonValue(index) : QJsonValue(QJsonValue::Null)},
        {"publisher", publisher},
        {"releaseDate", released.toString(Qt::ISODate)},
        {"version", QStringLiteral("%1.%2.%3")
                        .arg(random.between(1, 24))
                        .arg(random.between(0, 12))
                        .arg(random.between(0, 40))},
        {"size", QJsonObject{{"value", sizeBytes}, {"displayValue", displaySize(sizeBytes)}}},
    };

    const int revisionId = 10000 + index;
    QJsonArray dependencies;
    // Holds for index 5, 22, 39 and so on. Index 5 depends on its predecessor, revision 10004 of
    // fileset 104. That predecessor is always in the list and never has a dependency itself, so
    // there are no chains or cycles.
    if (index % 17 == 5)
        dependencies.append(QJsonObject{
            {"filesetRevisionId", revisionId - 1}, {"version", 1}, {"filesetId", 100 + index - 1}});

    // Progress, installability and uninstallability follow the drawn status, so they agree with
    // it, and an error message appears just for INSTALL_FAILED. The licence assignment is drawn
    // for store apps alone, so the number of draws depends on the type.
    return QJsonObject{
        {"filesetId", 100 + index},
        {"filesetRevisionId", revisionId},
        {"status", status},
        {"statusTime", 1'700'000'000 + index * 60},
        {"progress", installed ? 1.0 : 0.0},
        {"version", random.between(1, 9)},
        {"downloadCount", random.between(0, 5000)},
        {"package", !isStoreApp && type != QLatin1String("TypeProfile")},
        {"update", type == QLatin1String("TypeOSUpdate")},
        {"isVpp", isStoreApp},
        {"kioskInfo", kioskInfo},
        {"errorMessage", status == QLatin1String("INSTALL_FAILED")
                             ? QJsonValue(QStringLiteral("Installer exited with code 1"))
                             : QJsonValue(QJsonValue::Null)},
        {"packageUninstallable", !isStoreApp},
        {"installability", installed ? "Installed" : "Installable"},
        {"uninstallability", installed ? "Uninstallable" : "NotInstalled"},
        {"reinstallability", isStoreApp ? "VPPNotReinstallable" : "Reinstallable"},
        {"rebootMode", random.pick(kRebootModes)},
        {"dependencies", dependencies},
        {"dependentFilesetInstalled", false},
        {"licenseAssignment",
         isStoreApp ? random.pick(kLicenseAssignments) : QStringLiteral("kAssignLicenseToUser")},
        {"rebootDeadlineDate", QJsonValue::Null},
        {"triggerAssociationId", QJsonValue::Null},
        {"distance", 0},
    };
}

QJsonObject serverData(const QString& host, int sslPort, const QString& uuid) {
    return QJsonObject{{"host", host},
                       {"serverSslPort", sslPort},
                       {"sharedSecret", QString()},
                       {"enableServer", true},
                       {"uuid", uuid},
                       {"userData", QString()},
                       {"machineId", QStringLiteral("C02SIM0001")}};
}

} // namespace

// With the seed fixed and filesets made in index order, a larger filesetCount extends a smaller
// catalogue: the first 100 filesets of 1000 equal those of a run of 100. A count of 0 leaves the
// fileset and profile lists empty but keeps the 50 categories.
QJsonObject generateCatalogue(const GeneratorOptions& options) {
    Random random(0x5EEDC0DEULL);
    QJsonArray filesets;
    QJsonArray profiles;
    for (int index = 0; index < options.filesetCount; ++index) {
        const QJsonObject fileset = generateFileset(index, random, options);
        // A profile fileset is listed twice: here with its revision id as fsId, and below among
        // the filesets. Index 10 is the first, giving fsId 10010.
        if (fileset["kioskInfo"].toObject()["filesetType"].toString() == QLatin1String("TypeProfile")) {
            profiles.append(QJsonObject{{"profileId", QStringLiteral("com.velbrook.profile.%1").arg(index)},
                                        {"fsId", fileset["filesetRevisionId"]},
                                        {"version", 1},
                                        {"reinstall", false},
                                        {"forceReinstallCount", 0}});
        }
        filesets.append(fileset);
    }
    const QJsonObject state{
        {"fileset", filesets},
        {"shouldReboot", false},
        {"statusText", "Idle"},
        {"progress", 0.0},
        {"message", QString()},
        {"messageDetail", QString()},
        {"categoryResponse", QJsonObject{{"categories", generateCategories()}}},
        {"itunesVppUrl",
         "https://buy.itunes.apple.com/WebObjects/MZFinance.woa/wa/associateVPPUserWithITSAccount"},
        {"allowUserDataCollection", false},
        {"profiles", profiles},
        {"connected", true},
        {"inventorySettings", serverData("mdm.example.com", 443, "3f2a9c1e-0b7d-4e55-9a61-5c0f1d2e8b47")},
        {"mdmSettings", serverData("mdm.example.com", 8443, "7c1d0e2f-4a3b-4c5d-8e9f-0a1b2c3d4e5f")},
        {"vppOrganizationName", "Example Corp"},
        {"ignoreProfilesInfo", false},
        {"lockedStatus", false},
        {"enrolled", true},
        {"softRebootDeadline", QJsonValue::Null},
        {"forcedRebootDeadline", QJsonValue::Null},
        {"deviceId", "SIM-0001-4C2B"},
        {"trackingState", "Tracked"},
    };
    // Wrapped under the key Catalogue::load() looks for; the sections left out here are ones it
    // accepts as absent.
    return QJsonObject{{"controllerState", state}};
}

// Takes the state out of its wrapper so that it sits directly beside msgType. The compact form
// contains no line breaks.
QByteArray generateControllerStateMessage(const GeneratorOptions& options) {
    const QJsonObject envelope{{"msgType", "controllerState"},
                               {"controllerState", generateCatalogue(options)["controllerState"]}};
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

} // namespace orbidsim
