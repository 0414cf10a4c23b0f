/*
 * Checks how the daemon's fileset and category records become list, details and category models,
 * and how those models are trimmed, sorted, filtered and announced. The table-driven tests build
 * records by hand, pass them through the converters or the arranging functions and compare the
 * result with a row's expectation. Models refer to status trackers rather than hold a status, so a
 * test keeps its tracker owner alive for as long as it uses the models. The session tests go
 * further out: they feed whole controller states over a link and read the results back through the
 * server API's coroutines. The last group drives a small list model through in-place reloads and
 * watches the signals and persistent indexes.
 */
#include "api/desktop/convert_types.h"
#include "api/desktop/orbid_server_api.h"
#include "models/fileset_status_report.h"
#include "catalogue_fixtures.h"
#include "common/log_capture.h"
#include "common/connected_session.h"
#include "models/fileset_catalogue.h"
#include "models/utils/icon_cache.h"
#include "models/utils/in_place_list_model.h"
#include "services/app_configuration/mock_app_configuration_service.h"

#include <QSignalSpy>

#include <QCoro/QCoroTask>
#include <QAbstractItemModelTester>
#include <QtTest>

using namespace kiosk;
using namespace kiosk::test;

namespace {

// QCoro 0.8's waitFor never returns when the task throws, so the outcome is caught inside.
template <typename T> struct Outcome {
    // Set when the task returned and empty when it threw, so a test checks this before it
    // dereferences it and turns to errorType for the failure.
    std::optional<T> value;
    QString errorType; // typeName() of the ServerApiException thrown, if any
};

// The task is taken by value so that this coroutine's frame owns it until it has finished. The
// handler covers ServerApiException and nothing else, so tasks passed here must not fail with
// another exception type, which would still reach waitFor.
template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await task);
    } catch (const ServerApiException& error) {
        outcome.errorType = error.typeName();
    }
    co_return outcome;
}

// Blocks until the task ends, so whatever the task waits for has to be delivered or cancelled
// before this is called.
template <typename T> Outcome<T> finish(QCoro::Task<T> task) {
    return QCoro::waitFor(capture(std::move(task)));
}

// "1(2(3)),5": the tree's root categories with their sub-categories, in order.
QString treeText(const QList<FilesetCategoryModel>& categories) {
    // Recurses into the sub-categories and keeps the given order, so one string comparison checks
    // nesting and order together. A leaf gets no brackets, and an empty list gives an empty
    // string.
    QStringList parts;
    for (const FilesetCategoryModel& category : categories) {
        QString part = QString::number(category.id());
        if (!category.subCategories().isEmpty())
            part += u'(' + treeText(category.subCategories()) + u')';
        parts << part;
    }
    return parts.join(u',');
}

// Reads the revision id, which makeFileset() sets to the id it is given, while filesetId is ten
// times that. Expected lists can therefore use the small ids, and a mix-up of the two would show
// as 10 in place of 1.
QList<qint64> idsOf(const QList<FilesetModel>& filesets) {
    QList<qint64> ids;
    for (const FilesetModel& fileset : filesets)
        ids << fileset.filesetRevisionId();
    return ids;
}

// Builds an enrolled device's state. A test that needs a locked device, profiles or categories
// sets those fields on the result before feeding it.
ControllerState stateWith(QList<KioskFileset> filesets, bool connected) {
    ControllerState state;
    state.fileset = std::move(filesets);
    state.connected = connected;
    state.enrolled = true;
    return state;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, and the column names and types there must match the
// QFETCH lines.
class TestCatalogueModels : public QObject {
    Q_OBJECT

private slots:
    void inPlaceReloadMovesFewRowsOrReordersMany_data();
    void inPlaceReloadMovesFewRowsOrReordersMany();
    void filesetType_data();
    void filesetType();
    void isVpp_data();
    void isVpp();
    void iconRule_data();
    void iconRule();
    void iconCacheDecodesEachContentOnce();
    void iconCacheStaysWithinItsCost();
    void detailsFields_data();
    void detailsFields();
    void listFieldsAndCategoryNames();
    void categoryConversion_data();
    void categoryConversion();
    void equalityFollowsItsFieldList();

    void trimCategories_data();
    void trimCategories();
    void sortCategoriesIgnoresCase();
    void listOrder_data();
    void listOrder();
    void keptListOrderFollowsChangedKeys_data();
    void keptListOrderFollowsChangedKeys();
    void arrangeKeepsFiltersConsistent();

    void installationErrorMessage_data();
    void installationErrorMessage();
    void announcement_data();
    void announcement();
    void dialogStackBarrier();

    void sessionListKeepsCacheOrder();
    void sessionListUsesProfilesAndCategoryNames();
    void sessionModelsShareLiveTrackers();
    void sessionAnnouncesAStatesChangesTogether();
    void sessionCategories();
    void sessionDetails();
    void sessionChecksDeviceFirst();
};

// ---- conversions ----

void TestCatalogueModels::filesetType_data() {
    // An int rather than the enum, so that -1 can stand for a record without a type. That differs
    // from normalFileset, which is a type that is present but decides nothing by itself.
    QTest::addColumn<int>("wireType"); // -1: absent
    QTest::addColumn<bool>("updateFlag");
    QTest::addColumn<bool>("isProfileId");
    QTest::addColumn<FilesetType>("listType");
    QTest::addColumn<FilesetType>("detailsType");

    using W = KioskInfoFilesetType;
    using T = FilesetType;
    QTest::newRow("osUpdate") << int(W::osUpdate) << false << false << T::update << T::update;
    QTest::newRow("book") << int(W::appStoreBook) << false << false << T::book << T::book;
    QTest::newRow("iOS app") << int(W::appStoreiOSApp) << false << false << T::app << T::app;
    QTest::newRow("winget") << int(W::winget) << false << false << T::app << T::app;
    QTest::newRow("wire profile") << int(W::profile) << false << false << T::profile << T::profile;
    // A specific wire type settles the matter, so the update flag is ignored here. With
    // normalFileset or no type, as in the next rows, the flag decides.
    QTest::newRow("wire type beats update flag")
        << int(W::appStoreMacApp) << true << false << T::app << T::app;
    QTest::newRow("normal fileset, update flag")
        << int(W::normalFileset) << true << false << T::update << T::update;
    // The update flag also comes before membership in the profiles: the id is in the set and the
    // result is still an update.
    QTest::newRow("absent, update flag") << -1 << true << true << T::update << T::update;
    // The two columns part here. The list conversion is given the profile ids and finds 7 among
    // them, while the details conversion has no such parameter and falls back to app.
    QTest::newRow("profile id only") << -1 << false << true << T::profile << T::app;
    QTest::newRow("normal fileset in profiles")
        << int(W::normalFileset) << false << true << T::profile << T::app;
    QTest::newRow("nothing") << int(W::normalFileset) << false << false << T::app << T::app;
}

void TestCatalogueModels::filesetType() {
    QFETCH(int, wireType);
    QFETCH(bool, updateFlag);
    QFETCH(bool, isProfileId);
    QFETCH(FilesetType, listType);
    QFETCH(FilesetType, detailsType);

    KioskFileset fileset = makeFileset(7, QStringLiteral("Seven"));
    if (wireType >= 0)
        fileset.kioskInfo.filesetType = KioskInfoFilesetType(wireType);
    fileset.update = updateFlag;
    // The other set holds 3 instead of being empty, so the test shows that the fileset's own id
    // has to be in it and not merely that profiles exist. The match is on revision id 7, not on
    // filesetId 70.
    const QSet<qint64> profileIds = isProfileId ? QSet<qint64>{7} : QSet<qint64>{3};

    FilesetInstallationStatusAdjuster trackers;
    // The converters are called directly because ModelFactory::model() passes an empty set of
    // profile ids, which would hide the profile rows.
    QCOMPARE(text(kioskFilesetAndStatusToFilesetModel(fileset, trackers.installationStatus(7), profileIds, {})
                      .type()),
             text(listType));
    QCOMPARE(text(kioskFilesetAndStatusToDetailsModel(fileset, trackers.installationStatus(7)).type()),
             text(detailsType));
}

void TestCatalogueModels::isVpp_data() {
    QTest::addColumn<int>("wireType");
    // Three states in one int: -1 leaves the field unset, 0 sets it to false and 1 to true.
    QTest::addColumn<int>("isVpp"); // -1: absent
    QTest::addColumn<bool>("expected");

    using W = KioskInfoFilesetType;
    // With no explicit value the type decides: apps and books count as VPP, profiles and updates
    // do not.
    QTest::newRow("app, absent") << int(W::appStoreMacApp) << -1 << true;
    QTest::newRow("book, absent") << int(W::appStoreBook) << -1 << true;
    QTest::newRow("profile, absent") << int(W::profile) << -1 << false;
    QTest::newRow("update, absent") << int(W::osUpdate) << -1 << false;
    // An explicit value wins over the type in both directions: false for an app here, true for a
    // profile in the next row.
    QTest::newRow("app, explicit false") << int(W::appStoreMacApp) << 0 << false;
    QTest::newRow("profile, explicit true") << int(W::profile) << 1 << true;
}

void TestCatalogueModels::isVpp() {
    QFETCH(int, wireType);
    QFETCH(int, isVpp);
    QFETCH(bool, expected);

    KioskFileset fileset =
        makeFileset(1, QStringLiteral("One"), std::nullopt, KioskInfoFilesetType(wireType));
    if (isVpp >= 0)
        fileset.isVpp = isVpp == 1;
    ModelFactory factory;
    QCOMPARE(factory.model(fileset).isVpp(), expected);
}

void TestCatalogueModels::iconRule_data() {
    QTest::addColumn<QByteArray>("icon"); // "<absent>": no icon
    QTest::addColumn<QString>("expectedUrl");
    QTest::addColumn<QByteArray>("expectedData"); // "<absent>": no data
    QTest::addColumn<bool>("logsInvalid");

    // A marker text is needed because an empty icon is a case of its own: the last row expects it
    // to be logged as invalid, while an absent icon is passed over silently.
    const QByteArray absent("<absent>");
    QTest::newRow("absent") << absent << QString() << absent << false;
    // Text that begins with a web scheme is an address: it comes back from iconUrl(), yields no
    // data and is not tried as Base64, so nothing is logged.
    QTest::newRow("https") << QByteArray("https://icons.example/a.png") << "https://icons.example/a.png"
                           << absent << false;
    QTest::newRow("http") << QByteArray("http://icons.example/a.png") << "http://icons.example/a.png"
                          << absent << false;
    // The bytes C3 A9 are the UTF-8 form of é, so the address must be decoded as UTF-8; read as
    // Latin-1 they would become two characters.
    QTest::newRow("address beyond ASCII") << QByteArray("https://icons.example/caf\xC3\xA9.png")
                                          << QStringLiteral("https://icons.example/café.png") << absent << false;
    // The scheme is compared with case. This text therefore falls through to the Base64 rule and
    // fails there, since a colon is not in that alphabet.
    QTest::newRow("capital scheme is no address")
        << QByteArray("HTTPS://icons.example/a.png") << QString() << absent << true;
    QTest::newRow("padded") << QByteArray("aGVsbG8=") << QString() << QByteArray("hello") << false;
    QTest::newRow("two padding") << QByteArray("aGVsbA==") << QString() << QByteArray("hell") << false;
    QTest::newRow("no padding needed") << QByteArray("aGVs") << QString() << QByteArray("hel") << false;
    // Padding may be left out altogether. Seven characters are one full group of four, giving
    // three bytes, and three more, giving two: "hello".
    QTest::newRow("unpadded") << QByteArray("aGVsbG8") << QString() << QByteArray("hello") << false;
    // Covers plus and slash as well as bytes that are not text. The explicit length 4 keeps the
    // leading zero byte, at which a plain literal would end.
    QTest::newRow("binary") << QByteArray("AP+A/w==") << QString() << QByteArray("\x00\xff\x80\xff", 4)
                            << false;
    // Blanks and line breaks make the text invalid wherever they stand. QByteArray::fromBase64()
    // skips such characters by default, so that default alone would accept this row and the next
    // two.
    QTest::newRow("inner blank") << QByteArray("aGVs bG8=") << QString() << absent << true;
    QTest::newRow("trailing line break") << QByteArray("aGVsbG8=\n") << QString() << absent << true;
    QTest::newRow("leading blank") << QByteArray(" aGVsbG8=") << QString() << absent << true;
    QTest::newRow("padding inside") << QByteArray("aG=sbG8=") << QString() << absent << true;
    QTest::newRow("three padding") << QByteArray("aGVsbG8===") << QString() << absent << true;
    // Six characters leave a group of two, which needs two padding signs or none. One sign is
    // neither, so the text is refused although its characters are valid.
    QTest::newRow("wrong padding length") << QByteArray("aGVsbA=") << QString() << absent << true;
    // Five characters leave one over, which carries six bits and so cannot make up a byte.
    QTest::newRow("one character left") << QByteArray("aGVsb") << QString() << absent << true;
    // Minus and underscore belong to the URL-safe variant of Base64, which is not accepted here.
    QTest::newRow("url-safe alphabet") << QByteArray("_-8=") << QString() << absent << true;
    QTest::newRow("empty") << QByteArray("") << QString() << absent << true;
}

void TestCatalogueModels::iconRule() {
    QFETCH(QByteArray, icon);
    QFETCH(QString, expectedUrl);
    QFETCH(QByteArray, expectedData);
    QFETCH(bool, logsInvalid);

    KioskFileset fileset = makeFileset(1, QStringLiteral("One"));
    if (icon != "<absent>")
        fileset.kioskInfo.iconData = icon;
    ModelFactory factory;
    const FilesetModel model = factory.model(fileset);

    // Capturing starts once the model exists, so the messages counted below come from reading the
    // icon and not from building the record or the model.
    LogCapture log(LogLevel::All);
    QCOMPARE(model.iconUrl().value_or(QString()), expectedUrl);
    QCOMPARE(model.iconData().value_or(QByteArray("<absent>")), expectedData);
    QCOMPARE(log.contains(QStringLiteral("is not valid Base64")), logsInvalid);

    // The cache remembers a bad text too: a second use neither decodes nor logs again.
    log.clear();
    QCOMPARE(model.iconData().value_or(QByteArray("<absent>")), expectedData);
    QVERIFY(!log.contains(QStringLiteral("is not valid Base64")));
}

// Encodes 3000 bytes to 4000 characters, decodes them from two separate buffers and checks that
// the second answer shares the bytes of the first.
void TestCatalogueModels::iconCacheDecodesEachContentOnce() {
    IconCache cache;
    const QByteArray text = QByteArray(3000, 'A').toBase64();
    // Same content, separate buffers: as a reload delivers it.
    const QByteArray again(text.constData(), text.size());
    // Guards the test's own premise. If the two arrays shared a buffer, a cache that compared
    // pointers instead of contents would pass as well.
    QVERIFY(text.constData() != again.constData());

    // Keeping this result alive also keeps its bytes allocated, so the address comparison below
    // cannot match through reuse of freed memory.
    const std::optional<QByteArray> first = cache.decode(text);
    const std::optional<QByteArray> second = cache.decode(again);
    QVERIFY(first && second);
    QCOMPARE(*first, QByteArray(3000, 'A'));
    QCOMPARE(second->constData(), first->constData()); // the cached bytes, not a second decode
    QCOMPARE(cache.size(), 1);
}

void TestCatalogueModels::iconCacheStaysWithinItsCost() {
    // Each entry costs its text plus its bytes: 8 + 6 = 14 here, so three do not fit in 30.
    IconCache cache(30);
    // Eight unpadded characters decode to six bytes. Two entries cost 28 and fit in 30; a third
    // would bring the sum to 42, so one has to leave.
    const QByteArray texts[] = {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC"};
    for (const QByteArray& text : texts)
        QVERIFY(cache.decode(text));
    QCOMPARE(cache.size(), 2);
    // Eviction may cost a second decode but must not change the answer. The comparison with a
    // plain decode holds whether the entry is still there or not.
    QCOMPARE(*cache.decode(texts[0]), QByteArray::fromBase64(texts[0])); // evicted, decoded again
}

void TestCatalogueModels::detailsFields_data() {
    // A null string keeps the field unset, which is silent. A text that cannot be read also gives
    // no date but is logged, so the two cases differ in the last column.
    QTest::addColumn<QString>("releaseDate"); // null: absent
    QTest::addColumn<QDateTime>("expected");  // invalid: absent
    QTest::addColumn<bool>("logsBadDate");

    QTest::newRow("absent") << QString() << QDateTime() << false;
    QTest::newRow("UTC") << "2024-03-01T10:20:30Z" << QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC)
                         << false;
    // The expected value is the same instant in UTC: 10:20:30.250 at two hours ahead is
    // 08:20:30.250.
    QTest::newRow("offset with milliseconds")
        << "2024-03-01T10:20:30.250+02:00" << QDateTime(QDate(2024, 3, 1), QTime(8, 20, 30, 250), Qt::UTC)
        << false;
    QTest::newRow("basic form") << "20240301T102030Z" << QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC)
                                << false;
    QTest::newRow("basic form, fraction and offset")
        << "20240301T102030.250+0200" << QDateTime(QDate(2024, 3, 1), QTime(8, 20, 30, 250), Qt::UTC) << false;
    // The basic form may leave out the seconds and the offset's minutes. 10:20 at five hours
    // behind UTC is 15:20, with the seconds taken as zero.
    QTest::newRow("basic form, minutes and hour offset")
        << "20240301T1020-05" << QDateTime(QDate(2024, 3, 1), QTime(15, 20), Qt::UTC) << false;
    // 2024 is a leap year, so February ends on the 29th. The text has the right shape and must
    // still be refused, not rolled over into March.
    QTest::newRow("basic form, impossible day") << "20240230T102030Z" << QDateTime() << true;
    QTest::newRow("not a date") << "yesterday" << QDateTime() << true;
    QTest::newRow("impossible day") << "2024-02-30T10:00:00Z" << QDateTime() << true;
}

void TestCatalogueModels::detailsFields() {
    QFETCH(QString, releaseDate);
    QFETCH(QDateTime, expected);
    QFETCH(bool, logsBadDate);

    KioskFileset fileset = makeFileset(4, QStringLiteral("Four"));
    if (!releaseDate.isNull())
        fileset.kioskInfo.setReleaseDate(releaseDate);
    // These fields are the same in every row, so the checks further down also show that a bad date
    // does not disturb the rest of the record.
    fileset.kioskInfo.setVersion(QStringLiteral("1.2"));
    fileset.kioskInfo.size = KioskInfoSize{1234, QStringLiteral("1.2 KB")};
    fileset.rebootMode = KioskFilesetRebootMode::hard;
    fileset.uninstallability = KioskFilesetInstallability::vppIsNotReinstallable;

    // Has to start before the conversion, so that a complaint about the date is caught whether it
    // comes then or on the call of releaseDate().
    LogCapture log(LogLevel::All);
    FilesetInstallationStatusAdjuster trackers;
    const FilesetDetailsModel details =
        kioskFilesetAndStatusToDetailsModel(fileset, trackers.installationStatus(4));
    QCOMPARE(details.releaseDate().has_value(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(*details.releaseDate(), expected);
        // QDateTime compares instants, so the line above passes for a UTC value as well. The local
        // form needs this check of its own.
        QCOMPARE(details.releaseDate()->timeSpec(), Qt::LocalTime);
    }
    QCOMPARE(log.contains(QStringLiteral("is not an ISO 8601 date")), logsBadDate);
    QCOMPARE(details.version(), QStringLiteral("1.2"));
    // The details carry the daemon's ready-made size text, not the 1234 beside it.
    QCOMPARE(details.size(), QStringLiteral("1.2 KB"));
    QCOMPARE(text(details.rebootMode()), text(FilesetRebootMode::hard));
    QCOMPARE(text(details.uninstallability()), text(FilesetInstallability::vppIsNotReinstallable));
    // The record never sets installability, so it must stay absent rather than take over the value
    // of uninstallability, which is set.
    QCOMPARE(text(details.installability()), QStringLiteral("none"));
    // An absent description reads as an empty string; the accessor returns no optional.
    QCOMPARE(details.description(), QString());
}

void TestCatalogueModels::listFieldsAndCategoryNames() {
    KioskFileset known = makeFileset(1, QStringLiteral("Known"), 5);
    // Category 6 is deliberately missing from the names below, to tell an unknown category from no
    // category.
    KioskFileset unknown = makeFileset(2, QStringLiteral("Unknown"), 6);
    KioskFileset none = makeFileset(3, QString());
    // makeFileset() always sets a title, so an absent one has to be made afterwards.
    none.kioskInfo.setTitle(std::nullopt);
    const QHash<qint64, QString> names{{5, QStringLiteral("Tools")}};

    ModelFactory factory;
    const FilesetModel a = factory.model(known, FilesetStatus::installed, names);
    QCOMPARE(a.categoryId(), 5);
    QCOMPARE(a.categoryName(), QStringLiteral("Tools"));
    // Compares addresses: the model must refer to the factory's tracker itself, since a copy would
    // miss later status changes.
    QCOMPARE(&a.statusModel(), &factory.tracker(1));
    QCOMPARE(text(a.status()), text(FilesetStatus::installed));

    const FilesetModel b = factory.model(unknown, FilesetStatus::installed, names);
    // A category without a known name keeps its id and lacks just the name, so the two accessors
    // can disagree about being present.
    QCOMPARE(b.categoryId(), 6);
    QCOMPARE(b.categoryName(), std::nullopt);

    const FilesetModel c = factory.model(none, FilesetStatus::installed, names);
    QCOMPARE(c.title(), QString());
    QCOMPARE(c.categoryId(), std::nullopt);
    // Without a title to show, the log form is the bare class name.
    QCOMPARE(c.toString(), QStringLiteral("FilesetModel"));
}

void TestCatalogueModels::categoryConversion_data() {
    // The daemon writes 0 for a category at the top level. The model turns that into an absent
    // parent, which the test shows as -1.
    QTest::addColumn<qint64>("wireParent");
    QTest::addColumn<QByteArray>("icon");       // null: absent
    QTest::addColumn<qint64>("expectedParent"); // -1: none
    QTest::addColumn<QString>("expectedIcon");

    QTest::newRow("top level") << qint64(0) << QByteArray() << qint64(-1) << QString();
    QTest::newRow("child") << qint64(7) << QByteArray("https://x/c.png") << qint64(7) << "https://x/c.png";
    QTest::newRow("address beyond ASCII") << qint64(0) << QByteArray("https://x/\xC3\xBC.png") << qint64(-1)
                                          << QStringLiteral("https://x/ü.png");
}

void TestCatalogueModels::categoryConversion() {
    QFETCH(qint64, wireParent);
    QFETCH(QByteArray, icon);
    QFETCH(qint64, expectedParent);
    QFETCH(QString, expectedIcon);

    KioskCategory category = makeCategory(3, QStringLiteral("Office"), wireParent);
    // A null array leaves the icon unset, and the model then reports an empty string.
    if (!icon.isNull())
        category.iconData = icon;
    const FilesetCategoryModel model = kioskCategoryToCategoryModel(category);
    QCOMPARE(model.id(), 3);
    QCOMPARE(model.name(), QStringLiteral("Office"));
    QCOMPARE(model.parentId().value_or(-1), expectedParent);
    // A category's icon stays text. Unlike a fileset's icon it is not split into address and data;
    // the bytes are just read as UTF-8, so C3 BC becomes ü.
    QCOMPARE(model.iconData(), expectedIcon);
    // Conversion looks at one record alone, so it leaves the sub-categories empty even when the
    // record names a parent.
    QVERIFY(model.subCategories().isEmpty());
}

void TestCatalogueModels::equalityFollowsItsFieldList() {
    ModelFactory factory;
    KioskFileset base = makeFileset(1, QStringLiteral("One"), 5);
    const QHash<qint64, QString> names{{5, QStringLiteral("Tools")}};
    const FilesetModel model = factory.model(base, FilesetStatus::installed, names);

    KioskFileset otherDescription = base;
    otherDescription.kioskInfo.setDescription(QStringLiteral("changed"));
    // The description is not part of the list model's equality, so a record that differs in it
    // alone makes an equal model.
    QCOMPARE(factory.model(otherDescription, FilesetStatus::installed, names), model);
    // The same record without the name table has category id 5 but no category name, and that is
    // enough to make the models differ.
    QVERIFY(factory.model(base, FilesetStatus::installed, {}) != model); // category name differs

    // A second set of trackers gives revision 1 another tracker with another status, so an
    // otherwise equal record makes an unequal model.
    FilesetInstallationStatusAdjuster otherTrackers;
    otherTrackers.installationStatus(1).updateStatus(FilesetStatus::notInstalled, std::nullopt);
    QVERIFY(kioskFilesetAndStatusToFilesetModel(base, otherTrackers.installationStatus(1), {}, names) !=
            model);

    // Both details models use the same tracker, so the description is the one thing that can tell
    // them apart. Here it counts, unlike in the list model.
    const FilesetDetailsModel details = kioskFilesetAndStatusToDetailsModel(base, factory.tracker(1));
    QVERIFY(kioskFilesetAndStatusToDetailsModel(otherDescription, factory.tracker(1)) != details);
}

// ---- category tree and order ----

void TestCatalogueModels::trimCategories_data() {
    QTest::addColumn<QList<KioskCategory>>("categories");
    QTest::addColumn<QList<qint64>>("usedIds"); // category ids of the filesets; 0: no category
    QTest::addColumn<QString>("expectedTree");
    QTest::addColumn<QList<qint64>>("expectedInUse");
    QTest::addColumn<QStringList>("expectedLog");

    // A function held in a variable loses its default arguments, so the rows below write the
    // parent id out even when it is 0.
    const auto c = makeCategory;
    QTest::newRow("unused dropped") << QList{c(1, "A", 0), c(2, "B", 0)} << QList<qint64>{1, 0} << "1"
                                    << QList<qint64>{1} << QStringList();
    // Only the innermost category has a fileset. Its ancestors must be kept all the same, or
    // category 3 could not be reached from a root.
    QTest::newRow("nested") << QList{c(1, "A", 0), c(2, "B", 1), c(3, "C", 2)} << QList<qint64>{3}
                            << "1(2(3))" << QList<qint64>{1, 2, 3} << QStringList();
    QTest::newRow("unused sibling") << QList{c(1, "A", 0), c(2, "B", 1), c(3, "C", 1)} << QList<qint64>{2, 2}
                                    << "1(2)" << QList<qint64>{1, 2} << QStringList();
    // Siblings follow the order in which the filesets use them, not their ids or places in the
    // category list: use in the order 3, 4, 2 gives 3 before 2 under category 1.
    QTest::newRow("children in order")
        << QList{c(1, "A", 0), c(2, "B", 1), c(3, "C", 1), c(4, "D", 0)} << QList<qint64>{3, 4, 2}
        << "1(3,2),4" << QList<qint64>{1, 2, 3, 4} << QStringList();
    // Category 2 names parent 9, which does not exist. It becomes a root instead of vanishing with
    // its filesets, and 9 does not appear among the ids in use.
    QTest::newRow("missing parent")
        << QList{c(2, "B", 9)} << QList<qint64>{2} << "2" << QList<qint64>{2}
        << QStringList{"Category ID 9 referenced in filesets is missing from categories list.",
                       "Missing parent category 9, using root instead"};
    // The fileset's own category is unknown, so there is nothing to put in the tree; category 1
    // has no filesets and is dropped too.
    QTest::newRow("missing category")
        << QList{c(1, "A", 0)} << QList<qint64>{42} << "" << QList<qint64>{}
        << QStringList{"Category ID 42 referenced in filesets is missing from categories list."};
    // Walking up from category 1 reaches 2, whose parent is 1 again. The walk is cut at 2, which
    // becomes the root with 1 below it, so the tree stays finite.
    QTest::newRow("cycle") << QList{c(1, "A", 2), c(2, "B", 1)} << QList<qint64>{1, 2} << "2(1)"
                           << QList<qint64>{1, 2}
                           << QStringList{
                                  "Category 2 closes a cycle of parent categories, using root instead"};
    QTest::newRow("own parent") << QList{c(1, "A", 1)} << QList<qint64>{1} << "1" << QList<qint64>{1}
                                << QStringList{
                                       "Category 1 closes a cycle of parent categories, using root instead"};
    // The starting category is not part of the cycle. The walk goes 1, 2, 3 and would return to 2,
    // so it is cut at 3, and the chain hangs from there as 3(2(1)).
    QTest::newRow("cycle above a chain")
        << QList{c(1, "A", 2), c(2, "B", 3), c(3, "C", 2)} << QList<qint64>{1} << "3(2(1))"
        << QList<qint64>{1, 2, 3}
        << QStringList{"Category 3 closes a cycle of parent categories, using root instead"};
}

void TestCatalogueModels::trimCategories() {
    QFETCH(QList<KioskCategory>, categories);
    QFETCH(QList<qint64>, usedIds);
    QFETCH(QString, expectedTree);
    QFETCH(QList<qint64>, expectedInUse);
    QFETCH(QStringList, expectedLog);

    QList<FilesetCategoryModel> models;
    for (const KioskCategory& category : categories)
        models << kioskCategoryToCategoryModel(category);
    ModelFactory factory;
    QList<FilesetModel> filesets;
    // The position plus one gives each fileset a revision id of its own and so its own tracker,
    // even when two filesets share a category.
    for (qsizetype i = 0; i < usedIds.size(); ++i)
        filesets << factory.model(
            makeFileset(i + 1, QStringLiteral("F"), usedIds[i] ? std::optional(usedIds[i]) : std::nullopt));

    // Started after the models are made, because the log is compared as a whole below: one message
    // more or less, or another order, fails the row.
    LogCapture log(LogLevel::All);
    // The namespace is required. Inside this member function the plain name would find the test
    // slot trimCategories() and hide the function under test.
    const FilesetCategories tree = kiosk::trimCategories(models, filesets);
    QCOMPARE(treeText(tree.rootCategories), expectedTree);
    QList<qint64> inUse = tree.categoriesById.keys();
    // Sorted so that the comparison does not depend on the order in which the container returns
    // its keys.
    std::ranges::sort(inUse);
    QCOMPARE(inUse, expectedInUse);
    QCOMPARE(log.messages(), expectedLog);
    // The same category is reachable through the tree and through the id table, and both copies
    // must have the same children; a copy taken before its children were added would fail here.
    for (const FilesetCategoryModel& category : tree.categoriesById) // entries carry their children too
        for (const FilesetCategoryModel& sub : category.subCategories())
            QCOMPARE(sub, tree.categoriesById.value(sub.id()));
}

void TestCatalogueModels::sortCategoriesIgnoresCase() {
    const QList<FilesetCategoryModel> sorted = sortCategories({
        {1, QStringLiteral("beta"), {}, {}},
        {2, QStringLiteral("Alpha"), {}, {}},
        {3, QStringLiteral("gamma"), {}, {}},
        {4, QStringLiteral("alpha"), {}, {}},
        {5, QStringLiteral("Beta 2"), {}, {}},
    });
    QList<qint64> ids;
    for (const FilesetCategoryModel& category : sorted)
        ids << category.id();
    // Equal names keep their given order, so 2 stays before 4. A comparison with case would put
    // the capitals first and give 2, 5, 4, 1, 3.
    QCOMPARE(ids, (QList<qint64>{2, 4, 1, 5, 3}));
}

void TestCatalogueModels::listOrder_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<FilesetType>>("types");
    QTest::addColumn<QList<FilesetStatus>>("statuses");
    QTest::addColumn<QList<qint64>>("expectedOrder"); // ids are the positions, from 1

    using T = FilesetType;
    using S = FilesetStatus;
    // Updates still to be installed form the first block, and a pending installation counts as not
    // installed: Beta (3), then Zeta (2). The others follow by title, apple (1) and banana (4).
    QTest::newRow("not-installed updates first, by title")
        << QStringList{"apple", "Zeta update", "Beta update", "banana"}
        << QList<T>{T::app, T::update, T::update, T::app}
        << QList<S>{S::installed, S::notInstalled, S::pendingInstallation, S::notInstalled}
        << QList<qint64>{3, 2, 1, 4};
    // A failed installation leaves an update in the first block, so "d update" leads despite its
    // title. The installed one and the one being removed are sorted among the rest: a, b, c.
    QTest::newRow("installed and leaving updates sort by title")
        << QStringList{"c", "b update", "a update", "d update"}
        << QList<T>{T::app, T::update, T::update, T::update}
        << QList<S>{S::notInstalled, S::pendingUninstallation, S::installed, S::installationError}
        << QList<qint64>{4, 3, 2, 1};
    // "beta" and "Beta" compare equal, so positions 1 and 4 keep the order they were given in.
    QTest::newRow("case does not separate titles")
        << QStringList{"beta", "Alpha", "alpha 2", "Beta"} << QList<T>(4, T::app) << QList<S>(4, S::installed)
        << QList<qint64>{2, 3, 1, 4};
}

void TestCatalogueModels::listOrder() {
    QFETCH(QStringList, titles);
    QFETCH(QList<FilesetType>, types);
    QFETCH(QList<FilesetStatus>, statuses);
    QFETCH(QList<qint64>, expectedOrder);

    // Covers the two types the rows use. A row with another type needs an entry here, because
    // value() would otherwise supply a default-made enum value without complaint.
    const QMap<FilesetType, KioskInfoFilesetType> wire{
        {FilesetType::app, KioskInfoFilesetType::appStoreMacApp},
        {FilesetType::update, KioskInfoFilesetType::osUpdate}};
    ModelFactory factory;
    QList<FilesetModel> filesets;
    for (qsizetype i = 0; i < titles.size(); ++i)
        filesets << factory.model(makeFileset(i + 1, titles[i], std::nullopt, wire.value(types[i])),
                                  statuses[i]);
    SearchAndFilter filters;
    QCOMPARE(idsOf(arrangeFilesetCatalogue(filesets, {}, filters).filesets), expectedOrder);
}

void TestCatalogueModels::keptListOrderFollowsChangedKeys_data() {
    QTest::addColumn<QString>("change");
    // These names select the branches in the test. "nothing" has no branch, and the others must
    // really alter the order, so a misspelt name fails instead of passing unnoticed.
    for (const char* change : {"nothing", "title", "update installed", "daemon order", "one fewer"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// The order kept from the last arrangement is taken only for the same keys in the same places:
// whatever changed, the list comes out as an arrangement from scratch has it.
void TestCatalogueModels::keptListOrderFollowsChangedKeys() {
    QFETCH(QString, change);

    ModelFactory factory;
    const auto app = [&factory](qint64 id, const QString& title) {
        return factory.model(makeFileset(id, title, std::nullopt, KioskInfoFilesetType::appStoreMacApp),
                             FilesetStatus::installed);
    };
    // Left at the default status, not installed, so the updates lead the list until the test
    // reports one of them as installed.
    const auto update = [&factory](qint64 id, const QString& title) {
        return factory.model(makeFileset(id, title, std::nullopt, KioskInfoFilesetType::osUpdate));
    };
    // Two equal titles, which only the daemon's order orders.
    QList<FilesetModel> filesets{app(1, "Delta"),    app(2, "alpha"), update(3, "Charlie update"),
                                 app(4, "Bravo"),    app(5, "Alpha"), update(6, "Echo update")};
    SearchAndFilter filters;
    // Filled by the first arrangement and handed to the second, which is the one under test.
    FilesetListOrder kept;
    const QList<qint64> first = idsOf(arrangeFilesetCatalogue(filesets, {}, filters, &kept).filesets);
    // The updates Charlie (3) and Echo (6) lead. Then come the two equal titles in the daemon's
    // order, 2 and 5, followed by Bravo (4) and Delta (1).
    QCOMPARE(first, (QList<qint64>{3, 6, 2, 5, 4, 1}));

    // Each branch touches a different input. The new title gives 3, 6, 1, 2, 5, 4; installing
    // update 3 gives 6, 2, 5, 4, 3, 1, with no change to the list itself, just to a tracker; the
    // swap gives 3, 6, 5, 2, 4, 1; and the removal gives 3, 6, 2, 5, 1.
    if (change == QLatin1String("title"))
        filesets[0] = app(1, "Aardvark");
    else if (change == QLatin1String("update installed"))
        factory.tracker(3).updateStatus(FilesetStatus::installed, std::nullopt);
    else if (change == QLatin1String("daemon order"))
        filesets.swapItemsAt(1, 4);
    else if (change == QLatin1String("one fewer"))
        filesets.removeAt(3);

    // The reference run has its own filters and no kept order, so it neither profits from the
    // first arrangement nor influences the run it is compared with.
    SearchAndFilter freshFilters;
    const QList<qint64> fresh = idsOf(arrangeFilesetCatalogue(filesets, {}, freshFilters).filesets);
    QCOMPARE(idsOf(arrangeFilesetCatalogue(filesets, {}, filters, &kept).filesets), fresh);
    // Checks the test itself: if a change left the order as it was, a stale kept order would match
    // the fresh one and prove nothing.
    if (change == QLatin1String("nothing"))
        QCOMPARE(fresh, first);
    else
        QVERIFY(fresh != first);
}

void TestCatalogueModels::arrangeKeepsFiltersConsistent() {
    ModelFactory factory;
    const QList<FilesetCategoryModel> categories{{10, QStringLiteral("Reading"), {}, {}},
                                                 {20, QStringLiteral("Tools"), {}, {}}};
    const FilesetModel book =
        factory.model(makeFileset(1, QStringLiteral("Book"), 10, KioskInfoFilesetType::appStoreBook));
    const FilesetModel app =
        factory.model(makeFileset(2, QStringLiteral("App"), 20, KioskInfoFilesetType::appStoreMacApp));

    SearchAndFilter filters;
    // The first arrangement fills in the options to choose from, so it has to run before the
    // filters are set.
    FilesetCatalogue catalogue = arrangeFilesetCatalogue({book, app}, categories, filters);
    QCOMPARE(filters.typeFilter().availableOptions(), (std::set{FilesetType::app, FilesetType::book}));
    filters.typeFilter().set(FilesetType::book);
    filters.categoryFilter().set(catalogue.categories.categoriesById.value(10));
    filters.statusFilter().set(FilterStatus::notInstalled);
    filters.searchFilter().set(QStringLiteral("bo"));
    int notified = 0;
    // Connected after the four selections, so the count covers what the next arrangement does and
    // not the test's own calls to set().
    connect(&filters, &SearchAndFilter::changed, this, [&notified] { ++notified; });

    // The only book is gone: its type and category are no longer offered.
    catalogue = arrangeFilesetCatalogue({app}, categories, filters);
    QCOMPARE(filters.typeFilter().availableOptions(), std::set{FilesetType::app});
    QCOMPARE(filters.typeFilter().value(), std::nullopt);
    QCOMPARE(filters.categoryFilter().value(), std::nullopt);
    // Status and search text do not depend on which types and categories are present, so they
    // outlive the reload.
    QCOMPARE(filters.statusFilter().value(), FilterStatus::notInstalled);
    QCOMPARE(filters.searchFilter().value(), QStringLiteral("bo"));
    // One notification for each of the two filters that lost their value, type and category.
    QCOMPARE(notified, 2);

    // A type and category still present stay selected.
    filters.typeFilter().set(FilesetType::app);
    filters.categoryFilter().set(catalogue.categories.categoriesById.value(20));
    // The returned catalogue is not needed; the call is made for its effect on the filters.
    arrangeFilesetCatalogue({app, book}, categories, filters);
    QCOMPARE(text(filters.typeFilter().value()), text(FilesetType::app));
    QCOMPARE(filters.categoryFilter().value()->id(), 20);
}

// ---- status reporting ----

void TestCatalogueModels::installationErrorMessage_data() {
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<int>("installability");   // -1: absent
    QTest::addColumn<int>("uninstallability"); // -1: absent
    QTest::addColumn<QString>("expected");     // null: no text

    using S = FilesetStatus;
    using I = FilesetInstallability;
    // Both arguments and the status have a text of their own here. The installability is looked at
    // first, then the uninstallability, and the status last.
    QTest::newRow("dependency first")
        << S::installationError << int(I::dependencyIsNotInstallable) << int(I::dependentIsInstalled)
        << "Fileset has an uninstallable dependency";
    // The status alone would give no text, as the "installed" row shows. The message comes from
    // the uninstallability, since an installable fileset has nothing to report.
    QTest::newRow("dependent installed")
        << S::installed << int(I::installable) << int(I::dependentIsInstalled)
        << "Dependent fileset is still installed";
    QTest::newRow("installation error") << S::installationError << -1 << -1 << "Installation failed";
    QTest::newRow("timeout") << S::timeout << -1 << -1 << "Installation timeout expired";
    QTest::newRow("invalid") << S::invalid << -1 << -1 << "An unknown error has occurred.";
    QTest::newRow("asset") << S::appStoreAssetNotDeviceAssignable << -1 << -1
                           << "Asset is not assignable. It should be assigned to a user.";
    QTest::newRow("retired") << S::appStoreVppUserIsRetired << -1 << -1
                             << "Acquired (but your VPP account was retired)";
    QTest::newRow("installed") << S::installed << -1 << -1 << QString();
    QTest::newRow("uninstallation error") << S::uninstallationError << -1 << -1 << QString();
}

void TestCatalogueModels::installationErrorMessage() {
    QFETCH(FilesetStatus, status);
    QFETCH(int, installability);
    QFETCH(int, uninstallability);
    QFETCH(QString, expected);

    const auto optional = [](int value) {
        return value < 0 ? std::nullopt : std::optional(FilesetInstallability(value));
    };
    const std::optional<QString> text =
        getInstallationErrorMessage(status, optional(installability), optional(uninstallability));
    QCOMPARE(text.value_or(QString()), expected);
    // Needed beside the line above, where value_or() makes an absent text and an empty one look
    // alike.
    QCOMPARE(text.has_value(), !expected.isNull());
}

void TestCatalogueModels::announcement_data() {
    QTest::addColumn<QString>("request"); // "install", "uninstall" or "none"
    QTest::addColumn<FilesetType>("type");
    QTest::addColumn<FilesetStatus>("outcome");
    QTest::addColumn<QString>("errorMessage"); // null: none from the daemon
    QTest::addColumn<FilesetStatusAnnouncement::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("retryOffered");

    using K = FilesetStatusAnnouncement::Kind;
    using S = FilesetStatus;
    const FilesetType app = FilesetType::app;
    QTest::newRow("installed") << "install" << app << S::installed << QString() << K::successMessage
                               << "Acme Writer successfully installed" << false;
    // Installing an update successfully means that it is scheduled, so its wording differs from
    // that of an app. Removing one, in the next row, uses the ordinary wording.
    QTest::newRow("update installed")
        << "install" << FilesetType::update << S::installed << QString() << K::successMessage
        << "Acme Writer successfully scheduled for installation" << false;
    QTest::newRow("update removed") << "uninstall" << FilesetType::update << S::notInstalled << QString()
                                    << K::successMessage << "Acme Writer successfully uninstalled" << false;
    QTest::newRow("install failed with reason")
        << "install" << app << S::installationError << "disk full" << K::errorMessage
        << "Installation of Acme Writer failed: disk full. Please try again later or contact your "
           "Administrator"
        << false;
    // The sentence is not rephrased when the daemon gives no reason; the place for the reason just
    // stays empty.
    QTest::newRow("install failed without reason")
        << "install" << app << S::installationError << QString() << K::errorMessage
        << "Installation of Acme Writer failed: . Please try again later or contact your Administrator"
        << false;
    // The wording follows what was requested, not the name of the status: an installation error
    // after a removal request is reported as a failed uninstallation.
    QTest::newRow("removal failed")
        << "uninstall" << app << S::installationError << "busy" << K::errorMessage
        << "Uninstallation of Acme Writer failed: busy. Please try again later or "
           "contact your Administrator"
        << false;
    // A timeout has a fixed reason, which takes the place of the daemon's message.
    QTest::newRow("timeout")
        << "install" << app << S::timeout << "ignored" << K::errorMessage
        << "Installation of Acme Writer failed: Installation timeout expired. Please try "
           "again later or contact your Administrator"
        << false;
    // The dialog kinds carry no text in the announcement. The retry flag is set here, after an
    // install request, and stays off for the invalid status after a removal.
    QTest::newRow("licences after install") << "install" << app << S::appStoreNotEnoughLicenses << QString()
                                            << K::installationFailedDialog << QString() << true;
    QTest::newRow("invalid after removal")
        << "uninstall" << app << S::invalid << QString() << K::installationFailedDialog << QString() << false;
    QTest::newRow("no VPP user") << "install" << app << S::appStoreNoVppUser << QString()
                                 << K::licenceNeededDialog << QString() << false;
    QTest::newRow("VPP user retired") << "install" << app << S::appStoreVppUserIsRetired << QString()
                                      << K::licenceNeededDialog << QString() << false;
    // Without a request from the user the same failure stays silent, even though the daemon sent a
    // reason.
    QTest::newRow("failure without request")
        << "none" << app << S::installationError << "x" << K::nothing << QString() << false;
}

void TestCatalogueModels::announcement() {
    QFETCH(QString, request);
    QFETCH(FilesetType, type);
    QFETCH(FilesetStatus, outcome);
    QFETCH(QString, errorMessage);
    QFETCH(FilesetStatusAnnouncement::Kind, kind);
    // This name hides the text() helper within the function, so the kind below is compared as it
    // is.
    QFETCH(QString, text);
    QFETCH(bool, retryOffered);

    ModelFactory factory;
    KioskFileset fileset = makeFileset(5, QStringLiteral("Acme Writer"));
    fileset.kioskInfo.filesetType =
        type == FilesetType::update ? KioskInfoFilesetType::osUpdate : KioskInfoFilesetType::appStoreMacApp;
    // The first report gives the tracker a plausible starting point: a removal starts from
    // installed, an installation from not installed.
    const FilesetModel model = factory.model(fileset, request == "uninstall" ? FilesetStatus::installed
                                                                             : FilesetStatus::notInstalled);
    FilesetInstallationStatusModel& tracker = model.statusModel();
    // The request has to come before the status update, because a status that arrives without one
    // is not announced.
    if (request == "install")
        tracker.requestInstallation();
    else if (request == "uninstall")
        tracker.requestUninstallation();
    // A null message means that the daemon sent none, which must reach the tracker as an absent
    // value and not as an empty text.
    tracker.updateStatus(outcome, errorMessage.isNull() ? std::nullopt : std::optional(errorMessage));

    const FilesetStatusAnnouncement announcement = takeFilesetStatusAnnouncement(model);
    QCOMPARE(announcement.kind, kind);
    QCOMPARE(announcement.text, text);
    QCOMPARE(announcement.retryOffered, retryOffered);
    // Taking the announcement has to clear the tracker's wish to report; otherwise each reload of
    // the list would show the same message again.
    QVERIFY(!tracker.shouldReport());
    // Announced once: the next load says nothing.
    QCOMPARE(takeFilesetStatusAnnouncement(model).kind, FilesetStatusAnnouncement::Kind::nothing);
}

void TestCatalogueModels::dialogStackBarrier() {
    FailureDialogStack stack;
    // The barrier is needed for a dialog that opens on top of another, so the answer depends on
    // whether one is open already.
    QVERIFY(!stack.needsTransparentBarrier());
    stack.dialogOpened();
    QVERIFY(stack.needsTransparentBarrier()); // the second of one load
    stack.dialogOpened();
    stack.dialogClosed();
    QVERIFY(stack.needsTransparentBarrier());
    stack.dialogClosed();
    QVERIFY(!stack.needsTransparentBarrier());
    // If the count fell to -1 here, the next dialog would bring it to 0 and look as if none were
    // open.
    stack.dialogClosed(); // unmatched: must not make the next dialog's count wrong
    stack.dialogOpened();
    QCOMPARE(stack.openDialogs(), 1);
}

// ---- the session's catalogue operations ----

namespace {

// The session on a link to a stand-in daemon, which sends the states the test gives.
struct Session {
    // Must stay above api: members are initialised in the order of their declaration, and the
    // reference is bound through this one.
    test::ConnectedSession link;
    OrbidServerApi& api = *link.api;

    // A failed QVERIFY returns from this function alone. The failure is recorded, but the calling
    // test goes on with its next line.
    void feed(const ControllerState& state) { QVERIFY(link.deliver(state)); }
};

} // namespace

void TestCatalogueModels::sessionListKeepsCacheOrder() {
    Session session;
    session.feed(stateWith({makeFileset(11, "B"), makeFileset(12, "A")}, true));
    // The second state is not connected and names just fileset 13. The earlier two stay in the
    // cache and the new one is added behind them.
    session.feed(stateWith({makeFileset(13, "C")}, false));

    const Outcome<QList<FilesetModel>> list = finish(session.api.getFilesetsList());
    QVERIFY2(list.value, qPrintable(list.errorType));
    // The titles B, A, C are out of order on purpose: the API returns the cache's order, and
    // sorting is left to the arranging step.
    QCOMPARE(idsOf(*list.value), (QList<qint64>{11, 12, 13}));
}

void TestCatalogueModels::sessionListUsesProfilesAndCategoryNames() {
    ControllerState state = stateWith({makeFileset(1, "Profile", 5), makeFileset(2, "App", 6)}, true);
    // Its numbers are 1 and so match the first fileset's revision id, not its filesetId, which is
    // 10.
    state.profiles = {ModelProfile{QStringLiteral("p"), 1, 1, {}, {}}};
    // Category id 5 occurs twice with different names, to settle which of them a fileset shows.
    state.categoryResponse = KioskCategoryResponse{
        {makeCategory(5, "First"), makeCategory(6, "Tools"), makeCategory(5, "Settings")}};
    Session session;
    session.feed(state);

    const Outcome<QList<FilesetModel>> list = finish(session.api.getFilesetsList());
    QVERIFY(list.value);
    QCOMPARE(text(list.value->at(0).type()), text(FilesetType::profile));
    QCOMPARE(list.value->at(0).categoryName(), QStringLiteral("Settings")); // the later duplicate wins
    QCOMPARE(text(list.value->at(1).type()), text(FilesetType::app));
    QCOMPARE(list.value->at(1).categoryName(), QStringLiteral("Tools"));

    // The details screen passes no profile ids.
    const Outcome<FilesetDetailsModel> details = finish(session.api.getFilesetDetails(1));
    QVERIFY(details.value);
    QCOMPARE(text(details.value->type()), text(FilesetType::app));
}

void TestCatalogueModels::sessionModelsShareLiveTrackers() {
    Session session;
    session.feed(stateWith({makeFileset(1, "One")}, true));
    const Outcome<QList<FilesetModel>> list = finish(session.api.getFilesetsList());
    QVERIFY(list.value);
    // A copy kept across the next state, to show that a model already handed out follows the
    // tracker.
    const FilesetModel model = list.value->first();
    QCOMPARE(text(model.status()), text(FilesetStatus::notInstalled));

    KioskFileset installed = makeFileset(1, "One");
    installed.status = KioskFilesetStatus::installed;
    session.feed(stateWith({installed}, true));
    QCOMPARE(text(model.status()), text(FilesetStatus::installed)); // no reload needed
    // The model and the API must reach the same tracker object, or an update would arrive at one
    // of them and not at the other.
    QCOMPARE(&model.statusModel(), &session.api.installationStatus(1));
}

void TestCatalogueModels::sessionAnnouncesAStatesChangesTogether() {
    // Before the session, which announces once more as it ends.
    QList<QList<const FilesetInstallationStatusModel*>> announcements;
    // Also declared before the session, since the listeners below write to it by reference for as
    // long as the session lives.
    QStringList heard; // in the order the signals came
    Session session;
    session.feed(stateWith({makeFileset(1, "One"), makeFileset(2, "Two"), makeFileset(3, "Three")}, true));
    FilesetInstallationStatusModel& one = session.api.installationStatus(1);
    FilesetInstallationStatusModel& three = session.api.installationStatus(3);
    QVERIFY(one.allChanges());
    // Connected without a context object, so the connection lasts until its sender is destroyed;
    // the captured lists must therefore outlive the session.
    QObject::connect(one.allChanges(), &FilesetStatusChanges::trackersChanged,
                     [&](const QList<const FilesetInstallationStatusModel*>& trackers) {
                         announcements.append(trackers);
                         heard << QStringLiteral("all");
                     });
    QObject::connect(&one, &FilesetInstallationStatusModel::changed, [&heard] { heard << QStringLiteral("one"); });
    QObject::connect(&three, &FilesetInstallationStatusModel::changed, [&heard] { heard << QStringLiteral("three"); });

    QList<KioskFileset> filesets{makeFileset(1, "One"), makeFileset(2, "Two"), makeFileset(3, "Three")};
    filesets[0].status = KioskFilesetStatus::installed;
    // The second fileset is left as it was, so the announcement has to pick out the changed
    // trackers and not list whatever the state contains.
    filesets[2].status = KioskFilesetStatus::installed;
    session.feed(stateWith(filesets, true));
    // Two changes in one state make one announcement, which lets a listener to the whole set do
    // its work once for each state.
    QCOMPARE(announcements.size(), 1);
    QCOMPARE(announcements.first(), (QList<const FilesetInstallationStatusModel*>{&one, &three}));
    // Each tracker's own listeners hear its change at once.
    QCOMPARE(heard, (QStringList{"one", "three", "all"}));

    // A change of the kiosk's own is announced at once, alone.
    one.requestUninstallation();
    QCOMPARE(announcements.size(), 2);
    QCOMPARE(announcements.last(), (QList<const FilesetInstallationStatusModel*>{&one}));
    // Sends the same filesets again. The state as such is new, but no tracker changes, so the
    // count stays at 2.
    session.feed(stateWith(filesets, true)); // nothing changed: nothing announced
    QCOMPARE(announcements.size(), 2);
}

void TestCatalogueModels::sessionCategories() {
    ControllerState state = stateWith({}, true);
    KioskCategory withIcon = makeCategory(8, "Child", 7);
    // Base64 text here, to show that a category's icon is passed on as it came and not decoded.
    withIcon.iconData = QByteArray("aGVsbG8=");
    state.categoryResponse = KioskCategoryResponse{{makeCategory(7, "Top", 0), withIcon}};
    Session session;
    session.feed(state);

    const Outcome<QList<FilesetCategoryModel>> categories = finish(session.api.getCategories());
    QVERIFY(categories.value);
    // The API returns a flat list in which the child names its parent by id; nesting is the work
    // of trimCategories().
    QCOMPARE(categories.value->size(), 2);
    QCOMPARE(categories.value->at(0),
             FilesetCategoryModel(7, QStringLiteral("Top"), QString(), std::nullopt));
    QCOMPARE(categories.value->at(1),
             FilesetCategoryModel(8, QStringLiteral("Child"), QStringLiteral("aGVsbG8="), 7));

    // A state that carries no category response counts as having no categories. The call succeeds
    // with an empty list instead of failing.
    Session withoutResponse;
    withoutResponse.feed(stateWith({}, true));
    const Outcome<QList<FilesetCategoryModel>> none = finish(withoutResponse.api.getCategories());
    QVERIFY(none.value);
    QVERIFY(none.value->isEmpty());
}

void TestCatalogueModels::sessionDetails() {
    KioskFileset fileset = makeFileset(21, "Writer");
    // Markup in the description must arrive unchanged, neither stripped nor escaped.
    fileset.kioskInfo.setDescription(QStringLiteral("<p>Words</p>"));
    Session session;
    session.feed(stateWith({fileset}, true));

    const Outcome<FilesetDetailsModel> details = finish(session.api.getFilesetDetails(21));
    QVERIFY(details.value);
    QCOMPARE(details.value->title(), QStringLiteral("Writer"));
    QCOMPARE(details.value->description(), QStringLiteral("<p>Words</p>"));
    QCOMPARE(&details.value->statusModel(), &session.api.installationStatus(21));

    // An id that no state has mentioned ends in an exception, not in an empty model, so callers
    // have to handle it.
    const Outcome<FilesetDetailsModel> unknown = finish(session.api.getFilesetDetails(99));
    QVERIFY(!unknown.value);
    QCOMPARE(unknown.errorType, QStringLiteral("ServerApiNotFoundException"));
}

void TestCatalogueModels::sessionChecksDeviceFirst() {
    Session session;
    // Before the first state, a cancelled token ends the wait.
    const std::shared_ptr<CancelToken> token = session.api.newCancelToken();
    // Cancelled before the call, because finish() comes back only when the task has ended and no
    // later line could cancel it.
    token->cancel();
    QCOMPARE(finish(session.api.getFilesetsList(token)).errorType,
             QStringLiteral("ServerApiCancelledException"));

    // Connected, enrolled and with fileset 1 present, so the lock is the one thing that can make
    // the three calls below fail.
    ControllerState locked = stateWith({makeFileset(1, "One")}, true);
    locked.lockedStatus = true;
    session.feed(locked);
    QCOMPARE(finish(session.api.getFilesetsList()).errorType,
             QStringLiteral("ServerApiDeviceLockedException"));
    QCOMPARE(finish(session.api.getCategories()).errorType, QStringLiteral("ServerApiDeviceLockedException"));
    QCOMPARE(finish(session.api.getFilesetDetails(1)).errorType,
             QStringLiteral("ServerApiDeviceLockedException"));
}

namespace {

// Rows of (key, text), reloaded in place.
class KeyedRows : public InPlaceListModel {
public:
    using Row = std::pair<int, QString>;
    // Brings m_rows to the new rows through the base class. The key tells which old and new rows
    // are the same one, and comparing the whole pair tells whether a kept row has changed its
    // text.
    void setRows(QList<Row> next) {
        replaceRows(m_rows, std::move(next), [](const Row& row) { return row.first; }, std::equal_to<Row>());
    }
    const QList<Row>& rows() const { return m_rows; }
    // A flat list: a valid parent is a row, and rows have no children. The model tester checks
    // this too.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        // Exposes the key, so that a test can tell which row an index stands on even after its
        // text has changed.
        if (role == Qt::UserRole)
            return m_rows.at(index.row()).first;
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).second) : QVariant();
    }

private:
    QList<Row> m_rows;
};

// The upper end is left out: 0 and 200 give 200 rows with the keys 0 to 199.
QList<KeyedRows::Row> keyedRows(int from, int to) {
    QList<KeyedRows::Row> rows;
    for (int key = from; key < to; ++key)
        rows.append({key, QStringLiteral("row %1").arg(key)});
    return rows;
}

} // namespace

void TestCatalogueModels::inPlaceReloadMovesFewRowsOrReordersMany_data() {
    QTest::addColumn<QList<KeyedRows::Row>>("before");
    QTest::addColumn<QList<KeyedRows::Row>>("after");
    QTest::addColumn<bool>("reordered"); // as one layout change, else row by row

    // One above the limit, taken from the constant so that the mixed case keeps its size in
    // proportion when the limit changes.
    const qsizetype many = InPlaceListModel::kMaxMovedRows + 1;
    QList<KeyedRows::Row> fewMoved = keyedRows(0, 200);
    fewMoved.move(3, 150);
    // Key 3 has already left the front, so position 10 now holds key 11; that is the row which
    // goes to the top.
    fewMoved.move(10, 0);
    QTest::newRow("two moved") << keyedRows(0, 200) << fewMoved << false;
    // No two rows keep their order relative to each other, so 199 of the 200 would have to be
    // moved one by one.
    QList<KeyedRows::Row> reversed = keyedRows(0, 200);
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("all reversed") << keyedRows(0, 200) << reversed << true;
    // Every other row of the first ones goes to the end, some leave, some come, one changes.
    QList<KeyedRows::Row> mixed;
    QList<KeyedRows::Row> tail;
    // Keys 7, 57 and so on up to 507 leave. Of the rest, the odd ones below 4 * many go to the
    // tail; as long as 4 * many does not exceed 520, that is nearly 2 * many rows and so above the
    // limit.
    for (const KeyedRows::Row& row : keyedRows(0, 520)) {
        if (row.first % 50 == 7)
            continue;
        (row.first < 4 * many && row.first % 2 ? tail : mixed).append(row);
    }
    // Key 1000 lies outside the range 0 to 519 and so cannot be taken for a row that was there
    // before.
    mixed.insert(5, {1000, QStringLiteral("new")});
    mixed[20].second = QStringLiteral("changed");
    QTest::newRow("many moved, some left, some came") << keyedRows(0, 520) << mixed + tail << true;
}

// Either way the rows end as asked; an index held on a row follows it, and after a reorder every
// kept row's does (a row moved on its own is taken out and put back).
void TestCatalogueModels::inPlaceReloadMovesFewRowsOrReordersMany() {
    QFETCH(QList<KeyedRows::Row>, before);
    QFETCH(QList<KeyedRows::Row>, after);
    QFETCH(bool, reordered);
    KeyedRows model;
    model.setRows(before);
    // Attached once the first rows are in. From here on it checks the model's signals against its
    // contents and reports a mismatch as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One persistent index for each old row. The model has to keep these up to date through the
    // reload, as views do for selection and scroll position.
    QList<QPersistentModelIndex> held;
    for (int row = 0; row < model.rowCount(); ++row)
        held.append(QPersistentModelIndex(model.index(row)));
    // The spies are created after the first load, so they count the signals of the second
    // setRows() alone.
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.setRows(after);
    QCOMPARE(model.rows(), after);
    QCOMPARE(layouts.count(), reordered ? 1 : 0);
    // A reset would also end with the right rows, but it would invalidate the held indexes, so it
    // is ruled out for both ways.
    QVERIFY(resets.isEmpty());
    QSet<int> kept;
    for (const KeyedRows::Row& row : after)
        kept.insert(row.first);
    for (qsizetype i = 0; i < held.size(); ++i) {
        const int key = before.at(i).first;
        // Row by row, a moved row may lose its index, so validity is not checked for kept rows
        // there. Rows that have left must lose theirs in either case.
        if (reordered || !kept.contains(key))
            QCOMPARE(held.at(i).isValid(), kept.contains(key));
        // Whatever index is still valid must stand on the row it was made for, recognised by its
        // key and not by its position.
        if (held.at(i).isValid())
            QCOMPARE(held.at(i).data(Qt::UserRole).toInt(), key);
    }
}

// Runs the tests under a QCoreApplication, which gives waitFor() an event loop and needs no
// display. The include below is required because a class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(TestCatalogueModels)
#include "tst_catalogue_models.moc"
