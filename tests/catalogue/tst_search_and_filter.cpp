/*
 * Checks how a kiosk's filesets are searched, filtered, listed and reloaded. The filter objects
 * and filter functions are tried on a small fixed catalogue, and the model tests chain a
 * FilesetListModel to a FilesetFilterProxyModel that reads the same SearchAndFilter the test
 * changes. Filter changes are checked directly after the call, while status changes go through the
 * factory's trackers and are checked after endOfTurn(). ModelMirror replays the change signals, so
 * a test can tell whether the announcements alone lead to the model's final rows and how many rows
 * they touched. Tables in the _data slots supply the cases for the slots of the same name.
 */
#include "catalogue_fixtures.h"
#include "models/fileset_list_model.h"
#include "utils/search_and_filter/fileset_filter_proxy_model.h"
#include "utils/search_and_filter/search_and_filter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>
#include <QtTest>

using namespace kiosk;
using namespace kiosk::test;

namespace {

// Categories 10 > 11 > 12 and 20; six filesets, the last never reported by the daemon.
struct Catalogue {
    // Declared first, so it is destroyed after the filesets it made. Tests go back to it for the
    // tracker of a fileset they want to change.
    ModelFactory factory;
    QList<FilesetModel> filesets;
    FilesetCategories categories;

    // Ids follow the list positions (id 1 at index 0), so expected results read as rising ids.
    Catalogue() {
        using W = KioskInfoFilesetType;
        using S = FilesetStatus;
        // Built apart from the others because the publisher is set afterwards. "Acme" stands in no
        // title, which lets a search for it show that the publisher is not searched.
        KioskFileset profile = makeFileset(5, "Profile X", std::nullopt, W::profile);
        profile.kioskInfo.setPublisher(QStringLiteral("Acme"));
        filesets = {
            factory.model(makeFileset(1, "Microsoft Office", 10, W::appStoreMacApp), S::installed),
            factory.model(makeFileset(2, "C++ Tools 2.0", 11, W::autoPkg), S::notInstalled),
            factory.model(makeFileset(3, "office helper", 12, W::appStoreBook), S::installationError),
            factory.model(makeFileset(4, "Security Update", 20, W::osUpdate), S::pendingInstallation),
            factory.model(profile, S::installed),
            factory.model(makeFileset(6, "Unreported Office", 10, W::appStoreMacApp), S::uninitialized),
        };
        // The last field is the parent's id. Each category is named directly by at least one
        // fileset: 10 by 1 and 6, 11 by 2, 12 by 3, 20 by 4.
        categories = trimCategories(
            {{10, "Top", {}, {}}, {11, "Mid", {}, 10}, {12, "Low", {}, 11}, {20, "Other", {}, {}}}, filesets);
    }
};

// Keeps order and duplicates, so comparing the result checks the order of the filesets too.
QList<qint64> idsOf(const QList<FilesetModel>& filesets) {
    QList<qint64> ids;
    for (const FilesetModel& fileset : filesets)
        ids << fileset.filesetRevisionId();
    return ids;
}

// Reads through the role instead of the concrete class, so the same helper serves the list and the
// proxy on top of it.
QList<qint64> idsOf(const QAbstractItemModel& model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row, 0).data(FilesetListModel::FilesetRevisionIdRole).toLongLong();
    return ids;
}

// The list announces status changes at the end of the event loop's turn.
void endOfTurn() {
    // Delivers what is already posted to objects of this thread, without running an event loop. A
    // status check placed before this call would see no announcement yet.
    QCoreApplication::sendPostedEvents();
}

// What a view of the model holds, kept only from the model's change signals: after any reload it
// must read the same as the model itself.
struct ModelMirror {
    // Id and title of each row. The title is what makes an updated row differ from the old one
    // when the id stays the same.
    QList<QPair<qint64, QString>> rows;
    // The first three counters add up rows, not signals: one removal of rows 3 to 5 counts 3. Only
    // resets counts signals.
    int removed = 0;
    int inserted = 0;
    int changed = 0;
    int resets = 0;

    // Static, so that a test can also compare single rows of two models without building a mirror.
    static QPair<qint64, QString> rowOf(const QAbstractItemModel& model, int row) {
        const QModelIndex index = model.index(row, 0);
        return {index.data(FilesetListModel::FilesetRevisionIdRole).toLongLong(),
                index.data(FilesetListModel::TitleRole).toString()};
    }

    // Takes a snapshot, then follows four signals. Moves and layout changes are not followed, so
    // tests that expect those compare the models directly or count the signal with a spy. The
    // lambdas hold this without a context object, so the connections outlast the mirror: a
    // temporary mirror belongs after the last change to its model.
    explicit ModelMirror(const QAbstractItemModel& model) {
        for (int row = 0; row < model.rowCount(); ++row)
            rows << rowOf(model, row);
        // The signal arrives after the removal with the old, inclusive positions, which still fit
        // the mirror's rows because it has not been changed yet.
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            rows.remove(first, last - first + 1);
            removed += last - first + 1;
        });
        // Sent once the model already holds the new rows, so their content can be read from it at
        // first to last.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this, &model](const QModelIndex&, int first, int last) {
                             // Rising order matters: each insertion lands at its final position
                             // because the rows before it are already in place.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, rowOf(model, row));
                             inserted += last - first + 1;
                         });
        // Overwrites in place. A row outside the mirror's range would mean that an earlier
        // insertion was not announced.
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this, &model](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                             for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                                 rows[row] = rowOf(model, row);
                             changed += bottomRight.row() - topLeft.row() + 1;
                         });
        // A reset says nothing about what changed, so the whole snapshot is taken again and the
        // row counters stay as they are.
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this, &model] {
            rows.clear();
            for (int row = 0; row < model.rowCount(); ++row)
                rows << rowOf(model, row);
            ++resets;
        });
    }
};

} // namespace

// QtTest runs the private slots as test functions. A slot with a _data partner runs once for each
// row of that table, and its local models and filters are built anew each time.
class TestSearchAndFilter : public QObject {
    Q_OBJECT

private slots:
    void subscriberGoneDuringRound();
    void filterNotifiesEveryChange();
    void resetIfUnavailable_data();
    void resetIfUnavailable();
    void areNotEmptyIgnoresSearch();

    void matching_data();
    void matching();
    void categoryWithoutTreeMatchesAll();
    void categoryUsesCurrentTree();
    void typeOptions();

    void proxyFollowsFiltersAndStatus();
    void proxyAnnouncesFilterChangesByPosition_data();
    void proxyAnnouncesFilterChangesByPosition();
    void listModelRoles();
    void reloadChangesOnlyWhatChanged_data();
    void reloadChangesOnlyWhatChanged();
    void reorderKeepsTheShownRows_data();
    void reorderKeepsTheShownRows();
    void batchOfStatusChangesAnnouncesEachRowOnce_data();
    void batchOfStatusChangesAnnouncesEachRowOnce();
    void statusChangeReachesEveryRowOfAFilesetListedTwice();
    void batchOfStatusChangesRefiltersTheWholeRange_data();
    void batchOfStatusChangesRefiltersTheWholeRange();
};

void TestSearchAndFilter::subscriberGoneDuringRound() {
    // A screen that closes another one while the filters notify: the closed one is not called.
    Filter<QString> search;
    QStringList calls;
    // Serves as the context object of the second connection, so destroying it cuts that
    // connection.
    auto second = std::make_unique<QObject>();
    // Connected first and therefore called first: Qt calls direct connections in the order they
    // were made. The second receiver is gone before its turn in the same emission.
    connect(&search, &SubscribersUtils::changed, this, [&] {
        calls << "first";
        second.reset();
    });
    connect(&search, &SubscribersUtils::changed, second.get(), [&] { calls << "second"; });
    search.set(QStringLiteral("x"));
    QCOMPARE(calls, QStringList{"first"});
}

void TestSearchAndFilter::filterNotifiesEveryChange() {
    // The expected count of 4 at the end is two equal values, one null string and one reset().
    Filter<QString> search;
    int notified = 0;
    connect(&search, &SubscribersUtils::changed, this, [&] { ++notified; });
    search.set(QStringLiteral("x"));
    search.set(QStringLiteral("x")); // the same value again still notifies
    QCOMPARE(notified, 2);
    QVERIFY(search.isNotEmpty());
    // A null string is a value like any other for the notification, but isNotEmpty() treats it as
    // no filter.
    search.set(QString());
    QVERIFY(!search.isNotEmpty());
    search.reset();
    QCOMPARE(notified, 4);
    // reset() leaves the filter without a value, not with an empty string.
    QCOMPARE(search.value(), std::nullopt);
}

// The value column holds the enum as an int so that -1 can stand for a filter that was never set.
void TestSearchAndFilter::resetIfUnavailable_data() {
    QTest::addColumn<int>("value"); // -1: none
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<int>("notifications");

    QTest::newRow("offered stays") << int(FilesetType::book) << true << false << 0;
    QTest::newRow("gone is cleared") << int(FilesetType::book) << false << true << 1;
    // cleared is true here because there was no value to begin with. The notification is expected
    // all the same, so subscribers cannot take it as a sign that a value was dropped.
    QTest::newRow("no value still notifies") << -1 << true << true << 1;
}

void TestSearchAndFilter::resetIfUnavailable() {
    QFETCH(int, value);
    QFETCH(bool, offered);
    QFETCH(bool, cleared);
    QFETCH(int, notifications);

    FilterWithOptions<FilesetType> filter;
    if (value >= 0)
        filter.set(FilesetType(value));
    // Another type is on offer in every case, so "gone" means that this value is missing, not that
    // the options are empty.
    filter.addAvailableOption(FilesetType::app);
    if (offered)
        filter.addAvailableOption(FilesetType::book);
    int notified = 0;
    // Connected after the set-up, so that set() and addAvailableOption() do not add to the count.
    connect(&filter, &SubscribersUtils::changed, this, [&] { ++notified; });
    filter.resetIfUnavailable();
    QCOMPARE(!filter.value().has_value(), cleared);
    QCOMPARE(notified, notifications);
    // Compared with the same expected count again below: emptying the options must not notify.
    filter.resetAvailableOptions(); // silently
    QVERIFY(filter.availableOptions().empty());
    QCOMPARE(notified, notifications);
}

// The search text alone does not count as an active filter; a status does.
void TestSearchAndFilter::areNotEmptyIgnoresSearch() {
    SearchAndFilter filters;
    filters.searchFilter().set(QStringLiteral("office"));
    QVERIFY(!filters.areNotEmpty());
    filters.statusFilter().set(FilterStatus::installed);
    QVERIFY(filters.areNotEmpty());
    // The test adds no options itself: both are there from construction.
    QCOMPARE(filters.statusFilter().availableOptions(),
             (std::set{FilterStatus::installed, FilterStatus::notInstalled}));
}

// Filters a row leaves out are never set, which is a different case from setting an empty value.
// Fileset 6 appears in no expected list, although its title contains "Office" and its category is
// 10, because its status is uninitialized.
void TestSearchAndFilter::matching_data() {
    QTest::addColumn<QString>("search");  // null: no value
    QTest::addColumn<int>("status");      // -1: none
    QTest::addColumn<int>("type");        // -1: none
    QTest::addColumn<qint64>("category"); // -1: none
    QTest::addColumn<QList<qint64>>("expected");

    const int none = -1;
    const int installed = int(FilterStatus::installed);
    const int notInstalled = int(FilterStatus::notInstalled);
    QTest::newRow("no filters, uninitialized hidden")
        << QString() << none << none << qint64(-1) << QList<qint64>{1, 2, 3, 4, 5};
    // Empty but not null, so the filter does get a value here, unlike in the row above. Both must
    // show the same filesets.
    QTest::newRow("empty search") << "" << none << none << qint64(-1) << QList<qint64>{1, 2, 3, 4, 5};
    QTest::newRow("search") << "office" << none << none << qint64(-1) << QList<qint64>{1, 3};
    QTest::newRow("search ignores case") << "OFFICE" << none << none << qint64(-1) << QList<qint64>{1, 3};
    // Plus signs and dots would have a special meaning in a regular expression. These rows hold
    // the search to plain text: with dots as wildcards, "c.." would match "C++".
    QTest::newRow("search plus") << "c++" << none << none << qint64(-1) << QList<qint64>{2};
    QTest::newRow("search dot is literal") << "2.0" << none << none << qint64(-1) << QList<qint64>{2};
    QTest::newRow("no pattern") << "c.." << none << none << qint64(-1) << QList<qint64>{};
    // "Acme" is the publisher of fileset 5, so a match here would mean that more than the title is
    // searched.
    QTest::newRow("title only") << "Acme" << none << none << qint64(-1) << QList<qint64>{};
    QTest::newRow("installed") << QString() << installed << none << qint64(-1) << QList<qint64>{1, 5};
    // The filter knows two states: 3 (installation error) and 4 (pending) count as not installed
    // along with 2.
    QTest::newRow("not installed: failed and pending too")
        << QString() << notInstalled << none << qint64(-1) << QList<qint64>{2, 3, 4};
    QTest::newRow("type") << QString() << none << int(FilesetType::book) << qint64(-1) << QList<qint64>{3};
    // 10 brings in its descendants at every depth: 1 lies in 10 itself, 2 in 11 and 3 in 12.
    QTest::newRow("category with nested")
        << QString() << none << none << qint64(10) << QList<qint64>{1, 2, 3};
    QTest::newRow("middle category") << QString() << none << none << qint64(11) << QList<qint64>{2, 3};
    // The filters narrow each other: the search leaves 1 and 3, the status 2, 3 and 4, the type 3,
    // the category 1, 2 and 3. Only 3 is in all four.
    QTest::newRow("all together") << "office" << notInstalled << int(FilesetType::book) << qint64(10)
                                  << QList<qint64>{3};
    // Category 20 holds just fileset 4, and that one is pending.
    QTest::newRow("nothing left") << QString() << installed << none << qint64(20) << QList<qint64>{};
}

void TestSearchAndFilter::matching() {
    QFETCH(QString, search);
    QFETCH(int, status);
    QFETCH(int, type);
    QFETCH(qint64, category);
    QFETCH(QList<qint64>, expected);

    Catalogue catalogue;
    SearchAndFilter filters;
    // isNull() and not isEmpty(), otherwise the "empty search" row would skip set() and repeat the
    // first row.
    if (!search.isNull())
        filters.searchFilter().set(search);
    if (status >= 0)
        filters.statusFilter().set(FilterStatus(status));
    if (type >= 0)
        filters.typeFilter().set(FilesetType(type));
    if (category >= 0)
        filters.categoryFilter().set(catalogue.categories.categoriesById.value(category));

    // The list function and the test for a single fileset must agree, so the same expectation is
    // checked through both.
    QCOMPARE(idsOf(getFilteredFilesets(catalogue.filesets, filters, &catalogue.categories)), expected);
    for (const FilesetModel& fileset : catalogue.filesets)
        QCOMPARE(filesetShouldBeDisplayed(fileset, filters, &catalogue.categories),
                 expected.contains(fileset.filesetRevisionId()));
}

// With no tree to look the category up in, the filter lets every reported fileset through. With
// the tree, 20 would leave just 4.
void TestSearchAndFilter::categoryWithoutTreeMatchesAll() {
    Catalogue catalogue;
    SearchAndFilter filters;
    filters.categoryFilter().set(catalogue.categories.categoriesById.value(20));
    QCOMPARE(idsOf(getFilteredFilesets(catalogue.filesets, filters, nullptr)),
             (QList<qint64>{1, 2, 3, 4, 5}));
}

void TestSearchAndFilter::categoryUsesCurrentTree() {
    // Chosen while category 10 had no sub-category in use; a reload then brought one.
    Catalogue catalogue;
    SearchAndFilter filters;
    // Made by hand and without any knowledge of 11 and 12. Filesets 2 and 3 still match, so the
    // nested categories must come from the tree passed to the call, not from the chosen value.
    filters.categoryFilter().set(FilesetCategoryModel(10, QStringLiteral("Top"), QString(), std::nullopt));
    QCOMPARE(idsOf(getFilteredFilesets(catalogue.filesets, filters, &catalogue.categories)),
             (QList<qint64>{1, 2, 3}));
}

// The types go in out of order, so the expected list shows that sortTypes() does the ordering.
void TestSearchAndFilter::typeOptions() {
    QStringList sorted;
    for (FilesetType type :
         sortTypes({FilesetType::update, FilesetType::profile, FilesetType::app, FilesetType::book}))
        sorted << text(type);
    QCOMPARE(sorted, (QStringList{"FilesetType.app", "FilesetType.book", "FilesetType.profile",
                                  "FilesetType.update"}));
    // "all" has a label and an icon of its own, like the real types.
    const TypeFilterMap all = getTypeFilterOption(FilesetType::all);
    QCOMPARE(all.label, QStringLiteral("All Types"));
    QCOMPARE(all.icon, QStringLiteral("assets/icons/list--boxes.svg"));
    const TypeFilterMap profiles = getTypeFilterOption(FilesetType::profile);
    QCOMPARE(profiles.label, QStringLiteral("Profiles"));
    QCOMPARE(profiles.icon, QStringLiteral("assets/icons/user--settings.svg"));
    QCOMPARE(getTypeFilterValueTranslation(FilesetType::update), QStringLiteral("Updates"));
}

void TestSearchAndFilter::proxyFollowsFiltersAndStatus() {
    Catalogue catalogue;
    SearchAndFilter filters;
    FilesetListModel list;
    // Checks the model's own consistency whenever it signals a change, and reports a breach as a
    // failure of this test.
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFilesets(catalogue.filesets);
    // The proxy is tied to these filters: the test never tells it to filter again. They are
    // declared before it and so outlive it.
    FilesetFilterProxyModel shown(filters);
    QAbstractItemModelTester shownTester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    shown.setSourceModel(&list);
    // Passed as a pointer into the catalogue, which is declared first and is destroyed after the
    // proxy.
    shown.setCategories(&catalogue.categories);
    QCOMPARE(idsOf(shown), (QList<qint64>{1, 2, 3, 4, 5}));
    // A view keeps its items across filter changes: rows leave and come, the model is never reset
    // nor laid out anew.
    const ModelMirror view(shown);
    // Needed beside the mirror, which does not notice layout changes.
    QSignalSpy layouts(&shown, &QAbstractItemModel::layoutChanged);

    // Fileset 6 matches the text too, but stays hidden while its status is uninitialized.
    filters.searchFilter().set(QStringLiteral("OFFICE"));
    QCOMPARE(idsOf(shown), (QList<qint64>{1, 3}));

    // The daemon reports the last fileset for the first time: it appears without a reload.
    catalogue.factory.tracker(6).updateStatus(FilesetStatus::notInstalled, std::nullopt);
    endOfTurn();
    QCOMPARE(idsOf(shown), (QList<qint64>{1, 3, 6}));

    // The search is still set: 11 covers 2 and 3, and "OFFICE" leaves 3.
    filters.categoryFilter().set(catalogue.categories.categoriesById.value(11));
    QCOMPARE(idsOf(shown), QList<qint64>{3});
    // Each of these three calls changes the shown rows by itself, so the mirror also follows the
    // steps in between. Fileset 6 is missing at the end because it is now reported as not
    // installed.
    filters.categoryFilter().reset();
    filters.searchFilter().reset();
    filters.statusFilter().set(FilterStatus::installed);
    QCOMPARE(idsOf(shown), (QList<qint64>{1, 5}));
    QCOMPARE(view.rows, ModelMirror(shown).rows);
    QCOMPARE(view.resets, 0);
    QCOMPARE(layouts.count(), 0);
}

// The counts can be worked out by setting aside the rows both lists share at the start and at the
// end. What is left is paired by position as changed, and the surplus is removed or inserted. From
// 1-10 to the odd ones, row 1 is shared, leaving nine old rows against four new: 4 changed, 5
// removed.
void TestSearchAndFilter::proxyAnnouncesFilterChangesByPosition_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("changed");
    // Filesets 1 to 10: odd ones are "odd", 1-3 "low", 8-10 "high".
    QTest::newRow("every other row leaves") << "" << "odd" << QList<qint64>{1, 3, 5, 7, 9} << 5 << 0 << 4;
    QTest::newRow("back to all: one insertion") << "odd" << "" << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                                 << 0 << 5 << 4;
    QTest::newRow("a run at the start stays") << "" << "low" << QList<qint64>{1, 2, 3} << 7 << 0 << 0;
    QTest::newRow("a run at the end stays") << "" << "high" << QList<qint64>{8, 9, 10} << 7 << 0 << 0;
    // 1 and 3 are shared at the two ends, so 2 leaves and no row counts as changed.
    QTest::newRow("one row leaves") << "low" << "odd low" << QList<qint64>{1, 3} << 1 << 0 << 0;
    QTest::newRow("one row comes") << "odd low" << "low" << QList<qint64>{1, 2, 3} << 0 << 1 << 0;
    QTest::newRow("all rows other ones") << "low" << "high" << QList<qint64>{8, 9, 10} << 0 << 0 << 3;
    // 1, 3, 5, 7, 9 and 8, 9, 10 share neither start nor end: three positions change and two go.
    // Fileset 9 is in both but at different positions, so it counts as changed.
    QTest::newRow("fewer, all other ones") << "odd" << "high" << QList<qint64>{8, 9, 10} << 2 << 0 << 3;
    // Setting the same text notifies again, yet the proxy must announce nothing when the rows stay
    // the same.
    QTest::newRow("the same rows again") << "odd" << "odd" << QList<qint64>{1, 3, 5, 7, 9} << 0 << 0 << 0;
}

void TestSearchAndFilter::proxyAnnouncesFilterChangesByPosition() {
    // Qt Quick's views destroy the items of rows that leave and make new ones for rows that come:
    // the proxy keeps the positions the old and the new rows share, as changed rows.
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<qint64>, shown);
    ModelFactory factory;
    QList<FilesetModel> filesets;
    for (int id = 1; id <= 10; ++id) {
        // The order of the suffixes matters: "odd" comes directly before "low", so the search "odd
        // low" finds 1 and 3 as one piece of text.
        QString title = QStringLiteral("Fileset %1").arg(id);
        if (id % 2)
            title += u" odd"_qs;
        if (id <= 3)
            title += u" low"_qs;
        if (id >= 8)
            title += u" high"_qs;
        filesets << factory.model(makeFileset(id, title), FilesetStatus::notInstalled);
    }
    FilesetListModel list;
    list.setFilesets(filesets);
    SearchAndFilter filters;
    FilesetFilterProxyModel proxy(filters);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&list);
    // Set before the mirror is made, so that the counts cover the step from the old text to the
    // new one and nothing else.
    filters.searchFilter().set(from);
    const ModelMirror view(proxy);

    filters.searchFilter().set(to);
    QCOMPARE(idsOf(proxy), shown);
    QCOMPARE(view.rows, ModelMirror(proxy).rows);
    // QTEST compares with the table column of that name, which is why these three are not fetched
    // above.
    QTEST(view.removed, "removed");
    QTEST(view.inserted, "inserted");
    QTEST(view.changed, "changed");
    QCOMPARE(view.resets, 0);
}

// Three filesets cover the cases between them: an update without a problem, one blocked by a
// dependency, and one whose installation failed.
void TestSearchAndFilter::listModelRoles() {
    Catalogue catalogue;
    KioskFileset update = makeFileset(7, "macOS 15.1", 20, KioskInfoFilesetType::osUpdate);
    update.rebootMode = KioskFilesetRebootMode::soft;
    // Icon data comes in two forms. Encoded bytes are handed out decoded by IconDataRole, and a
    // web address by IconUrlRole; the role that does not apply is null, so a view can tell which
    // one to use.
    update.kioskInfo.iconData = QByteArray("aGVsbG8=");
    KioskFileset blocked = makeFileset(8, "Blocked", std::nullopt);
    blocked.installability = KioskFilesetInstallability::dependencyIsNotInstallable;
    blocked.kioskInfo.iconData = QByteArray("https://icons.example/b.png");
    FilesetListModel list;
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The category name comes from the map given to factory.model(). The blocked fileset has no
    // category, and its name role is null rather than empty.
    list.setFilesets({catalogue.factory.model(update, FilesetStatus::notInstalled, {{20, "Other"}}),
                      catalogue.factory.model(blocked, FilesetStatus::installed), catalogue.filesets[2]});

    const QModelIndex first = list.index(0);
    QCOMPARE(first.data(FilesetListModel::TitleRole).toString(), QStringLiteral("macOS 15.1"));
    QCOMPARE(first.data(FilesetListModel::CategoryNameRole).toString(), QStringLiteral("Other"));
    QCOMPARE(first.data(FilesetListModel::TypeRole).toInt(), int(FilesetType::update));
    QCOMPARE(first.data(FilesetListModel::RebootModeRole).toInt(), int(FilesetRebootMode::soft));
    QCOMPARE(first.data(FilesetListModel::IconDataRole).toByteArray(), QByteArray("hello"));
    QVERIFY(first.data(FilesetListModel::IconUrlRole).isNull());
    QCOMPARE(first.data(FilesetListModel::UpdateAvailableRole).toBool(), true);
    // Without a problem the badge is an empty string while the text is null.
    QCOMPARE(first.data(FilesetListModel::ProblemBadgeRole).toString(), QString());
    QVERIFY(first.data(FilesetListModel::ProblemTextRole).isNull());

    const QModelIndex second = list.index(1);
    QVERIFY(second.data(FilesetListModel::CategoryNameRole).isNull());
    QVERIFY(second.data(FilesetListModel::RebootModeRole).isNull());
    QCOMPARE(second.data(FilesetListModel::IconUrlRole).toString(),
             QStringLiteral("https://icons.example/b.png"));
    QVERIFY(second.data(FilesetListModel::IconDataRole).isNull());
    // The status is installed here, so the badge comes from the installability alone.
    QCOMPARE(second.data(FilesetListModel::ProblemBadgeRole).toString(), QStringLiteral("information"));
    QCOMPARE(second.data(FilesetListModel::ProblemTextRole).toString(),
             QStringLiteral("Fileset has an uninstallable dependency"));

    const QModelIndex third = list.index(2); // installation error
    QCOMPARE(third.data(FilesetListModel::ProblemBadgeRole).toString(), QStringLiteral("error"));
    QCOMPARE(third.data(FilesetListModel::ProblemTextRole).toString(), QStringLiteral("Installation failed"));

    // A status change updates its row, and the update badge follows it.
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    FilesetInstallationStatusModel& tracker = catalogue.factory.tracker(7);
    // Two calls on the tracker within one turn, and one signal for the row.
    tracker.requestInstallation();
    tracker.updateStatus(FilesetStatus::installed, std::nullopt);
    endOfTurn();
    QCOMPARE(changed.size(), 1);
    // A plain QModelIndex may be compared here because no rows have been moved or reloaded since
    // it was taken.
    QCOMPARE(changed.last().at(0).toModelIndex(), first);
    QCOMPARE(first.data(FilesetListModel::UpdateAvailableRole).toBool(), false);

    // After reloads in another order a change reaches the tracker's new row, and only once.
    list.setFilesets(list.filesets());
    // Reverses the three rows: fileset 7 goes from row 0 to row 2. The reload before it, with the
    // same filesets, would show up as a second signal if each reload added another subscription.
    list.setFilesets({list.filesetAt(2), list.filesetAt(1), list.filesetAt(0)});
    // Drops what the reloads announced themselves, so that the status change is counted alone.
    changed.clear();
    tracker.updateStatus(FilesetStatus::notInstalled, std::nullopt);
    endOfTurn();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex(), list.index(2));
}

// A moved row counts as one removal and one insertion. The rows that can stay are the longest
// sequence already in the right order, and the expected counts are the least that lead from one
// list to the other.
void TestSearchAndFilter::reloadChangesOnlyWhatChanged_data() {
    QTest::addColumn<QList<qint64>>("before");
    QTest::addColumn<QList<qint64>>("after");
    QTest::addColumn<QList<qint64>>("retitled"); // ids whose title differs after the reload
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("resets");
    using L = QList<qint64>;
    QTest::newRow("unchanged") << L{1, 2, 3} << L{1, 2, 3} << L{} << 0 << 0 << 0 << 0;
    QTest::newRow("one retitled") << L{1, 2, 3} << L{1, 2, 3} << L{2} << 0 << 0 << 1 << 0;
    QTest::newRow("all retitled") << L{1, 2, 3} << L{1, 2, 3} << L{1, 2, 3} << 0 << 0 << 3 << 0;
    QTest::newRow("one added in the middle") << L{1, 3} << L{1, 2, 3} << L{} << 0 << 1 << 0 << 0;
    QTest::newRow("one removed") << L{1, 2, 3} << L{1, 3} << L{} << 1 << 0 << 0 << 0;
    // 2 leaves, 4 and 6 come, and 5 stays in the list but has a new title.
    QTest::newRow("added, removed and retitled") << L{1, 2, 3, 5} << L{1, 3, 4, 5, 6} << L{5} << 1 << 2 << 1 << 0;
    QTest::newRow("last moved to the front") << L{1, 2, 3, 4} << L{4, 1, 2, 3} << L{} << 1 << 1 << 0 << 0;
    // No two of these rows keep their order, so one stays and three move.
    QTest::newRow("reversed") << L{1, 2, 3, 4} << L{4, 3, 2, 1} << L{} << 3 << 3 << 0 << 0;
    // 2, 3, 5 and 6 keep their order; 1 and 4 move.
    QTest::newRow("two moved among rising rows") << L{1, 2, 3, 4, 5, 6} << L{2, 3, 1, 5, 6, 4} << L{} << 2 << 2
                                                 << 0 << 0;
    QTest::newRow("all replaced") << L{1, 2} << L{3, 4} << L{} << 2 << 2 << 0 << 0;
    QTest::newRow("from empty") << L{} << L{1, 2, 3} << L{} << 0 << 3 << 0 << 0;
    QTest::newRow("to empty") << L{1, 2} << L{} << L{} << 2 << 0 << 0 << 0;
    // Rows are matched by id, and a repeated id has no single match, so the list falls back to a
    // reset.
    QTest::newRow("an id listed twice resets") << L{1, 2} << L{1, 1, 2} << L{} << 0 << 0 << 0 << 1;
    // Even with every id in its old place the repeated one forces the reset, and the new title of
    // 2 is then not counted as a changed row.
    QTest::newRow("an id listed twice in the same places resets")
        << L{1, 2, 1} << L{1, 2, 1} << L{2} << 0 << 0 << 0 << 1;
}

void TestSearchAndFilter::reloadChangesOnlyWhatChanged() {
    QFETCH(QList<qint64>, before);
    QFETCH(QList<qint64>, after);
    QFETCH(QList<qint64>, retitled);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    QFETCH(int, changed);
    QFETCH(int, resets);
    ModelFactory factory;
    // Builds fresh models on every call, so an unchanged row has to be recognised by its content
    // and not by being the same object.
    const auto load = [&factory](const QList<qint64>& ids, const QList<qint64>& retitledIds) {
        QList<FilesetModel> filesets;
        for (qint64 id : ids) {
            const QString title = QStringLiteral("Fileset %1").arg(id) + (retitledIds.contains(id) ? u" 2.0"_qs : QString());
            filesets << factory.model(makeFileset(id, title));
        }
        return filesets;
    };
    FilesetListModel list;
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Left without any filter: the proxy must pass all rows, which is why its mirror can be
    // compared with the same expected rows as the list's.
    SearchAndFilter filters;
    FilesetFilterProxyModel shown(filters);
    shown.setSourceModel(&list);
    QAbstractItemModelTester shownTester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFilesets(load(before, {}));

    // Both mirrors start after the first load, so they record the reload alone.
    ModelMirror listView(list);
    ModelMirror shownView(shown);
    const QList<FilesetModel> next = load(after, retitled);
    list.setFilesets(next);

    QList<QPair<qint64, QString>> expected;
    for (const FilesetModel& fileset : next)
        expected << qMakePair(fileset.filesetRevisionId(), fileset.title());
    QCOMPARE(listView.rows, expected);
    QCOMPARE(shownView.rows, expected);
    QCOMPARE(listView.removed, removed);
    QCOMPARE(listView.inserted, inserted);
    QCOMPARE(listView.changed, changed);
    QCOMPARE(listView.resets, resets);
    // The filtered view passes the same steps on, without resetting either.
    QCOMPARE(shownView.resets, resets);
}

void TestSearchAndFilter::reorderKeepsTheShownRows_data() {
    QTest::addColumn<int>("filesets");
    QTest::addColumn<bool>("reversed"); // else the first two swap places

    // The list moves a few rows one by one, and puts many in their new order in one layout change.
    QTest::newRow("two rows swap") << 6 << false;
    // Reversing keeps one row in place at most, so 2 * kMaxMovedRows - 1 rows would have to move,
    // which is beyond the limit for any limit above 1. Taking the number from the constant keeps
    // this case on the layout path if the limit changes.
    QTest::newRow("many rows reordered") << int(InPlaceListModel::kMaxMovedRows) * 2 << true;
}

// A new order of the list (statuses that move updates) reaches the filtered view as a new order:
// no reset, the held index still shows its fileset, the rows in the list's new order.
void TestSearchAndFilter::reorderKeepsTheShownRows() {
    QFETCH(int, filesets);
    QFETCH(bool, reversed);
    ModelFactory factory;
    QList<FilesetModel> models;
    // Padded to three digits, so that the titles sort as text in the same order as the ids.
    for (int id = 1; id <= filesets; ++id)
        models << factory.model(makeFileset(id, QStringLiteral("Fileset %1").arg(id, 3, 10, QLatin1Char('0'))));
    FilesetListModel list;
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SearchAndFilter filters;
    FilesetFilterProxyModel shown(filters);
    shown.setSourceModel(&list);
    QAbstractItemModelTester shownTester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFilesets(models);
    filters.searchFilter().set(QStringLiteral("Fileset")); // every row passes, through a filter

    // A persistent index follows its row through moves and layout changes. It starts on fileset 2,
    // which ends in row 0 after the swap and in the last row but one after the reversal.
    const QPersistentModelIndex held = shown.index(1);
    const qint64 heldId = held.data(FilesetListModel::FilesetRevisionIdRole).toLongLong();
    QSignalSpy resets(&shown, &QAbstractItemModel::modelReset);
    // target[old row] is the new row. Reversing six rows would send row 0 to 5 and row 5 to 0.
    std::vector<qsizetype> target(static_cast<size_t>(filesets));
    for (qsizetype row = 0; row < filesets; ++row)
        target[size_t(row)] = reversed ? filesets - 1 - row : row;
    if (!reversed)
        std::swap(target[0], target[1]);
    list.reorder(target);

    QCOMPARE(resets.count(), 0);
    // A reset or a removal of the row would have made the index invalid.
    QVERIFY(held.isValid());
    QCOMPARE(held.data(FilesetListModel::FilesetRevisionIdRole).toLongLong(), heldId);
    QCOMPARE(shown.rowCount(), list.rowCount());
    // Compared row by row with the list, since a mirror made before reorder() would not follow a
    // layout change.
    for (int row = 0; row < list.rowCount(); ++row)
        QCOMPARE(ModelMirror::rowOf(shown, row), ModelMirror::rowOf(list, row));
}

using Ranges = QList<QPair<int, int>>;

// Fileset id stands in row id - 1 until a new order is set. Neighbouring changed rows are
// announced as one range, and the ranges come in row order whatever the order of the batch.
void TestSearchAndFilter::batchOfStatusChangesAnnouncesEachRowOnce_data() {
    QTest::addColumn<QList<qint64>>("changedIds"); // the trackers the batch changes, in its order
    QTest::addColumn<bool>("reordered");           // the list's order changes before the turn ends
    QTest::addColumn<QList<qint64>>("updatedIds"); // rows the reload updates itself, before the turn ends
    QTest::addColumn<QList<qint64>>("changedAgainIds"); // trackers that change once more after that
    QTest::addColumn<Ranges>("ranges"); // the announced rows, first and last of each run
    using L = QList<qint64>;
    using R = Ranges;
    QTest::newRow("every status") << L{6, 1, 4, 2, 5, 3} << false << L{} << L{} << R{{0, 5}};
    QTest::newRow("every other row") << L{5, 1, 3} << false << L{} << L{} << R{{0, 0}, {2, 2}, {4, 4}};
    QTest::newRow("one row") << L{4} << false << L{} << L{} << R{{3, 3}};
    // The announcement uses the rows at the end of the turn: 1 and 2 have moved from rows 0 and 1
    // to rows 4 and 5 by then.
    QTest::newRow("after a new order") << L{1, 2} << true << L{} << L{} << R{{4, 5}};
    // updateRows() announces row 1 at once. At the end of the turn that row is left out, which
    // splits 0 to 2 into two single rows.
    QTest::newRow("updated by the reload") << L{1, 2, 3} << false << L{2} << L{} << R{{1, 1}, {0, 0}, {2, 2}};
    // Row 1 is announced by the reload first, but the later status change puts it back among the
    // waiting rows, so 0 and 1 go out as one range.
    QTest::newRow("changed again after the reload") << L{1, 2} << false << L{2} << L{2} << R{{1, 1}, {0, 1}};
}

void TestSearchAndFilter::batchOfStatusChangesAnnouncesEachRowOnce() {
    QFETCH(QList<qint64>, changedIds);
    QFETCH(bool, reordered);
    QFETCH(QList<qint64>, updatedIds);
    QFETCH(QList<qint64>, changedAgainIds);
    // The alias is needed here: the comma in QPair<int, int> would be read as separating the
    // macro's arguments.
    QFETCH(Ranges, ranges);
    ModelFactory factory;
    QList<FilesetModel> models;
    for (qint64 id = 1; id <= 6; ++id)
        models << factory.model(makeFileset(id, QStringLiteral("Fileset %1").arg(id)), FilesetStatus::notInstalled);
    FilesetListModel list;
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setFilesets(models);
    QCOMPARE(list.rowOf(1), 0); // the look-ups are made before the new order
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // Flips between the two statuses, so a second call for the same id puts the first status back.
    const auto install = [&factory](qint64 id) {
        FilesetInstallationStatusModel& tracker = factory.tracker(id);
        tracker.updateStatus(tracker.status() == FilesetStatus::installed ? FilesetStatus::notInstalled
                                                                           : FilesetStatus::installed,
                             std::nullopt);
    };
    {
        // The batch lasts until the end of this block, and no row may be announced while it is
        // open.
        const FilesetInstallationStatusAdjuster::Batch batch(factory.adjuster());
        for (const qint64 id : std::as_const(changedIds))
            install(id);
        QCOMPARE(changed.size(), 0);
    }
    // Entry i is the new row of the row now at i: rows 0 and 1 go to 4 and 5, the rows from 2 to 5
    // go to 0 to 3.
    if (reordered)
        list.reorder({4, 5, 0, 1, 2, 3});
    QList<std::pair<int, FilesetModel>> updated;
    // rowOf() is asked for the current row, as updateRows() takes positions and not ids.
    for (const qint64 id : std::as_const(updatedIds))
        updated.append({list.rowOf(id), factory.model(makeFileset(id, QStringLiteral("Fileset %1").arg(id)))});
    // Also called with an empty list in the cases without a reload, where it must announce
    // nothing.
    list.updateRows(updated);
    for (const qint64 id : std::as_const(changedAgainIds))
        install(id);
    endOfTurn();

    // Arguments 0 and 1 of dataChanged are the top left and bottom right index, both inclusive.
    Ranges announced;
    for (const QList<QVariant>& signal : std::as_const(changed))
        announced.append({signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row()});
    QCOMPARE(announced, ranges);
    // The announced rows must also read the tracker's latest status, including one that changed
    // twice.
    for (const qint64 id : std::as_const(changedIds))
        QCOMPARE(list.index(list.rowOf(id)).data(FilesetListModel::StatusRole).toInt(),
                 int(factory.tracker(id).status()));
}

void TestSearchAndFilter::statusChangeReachesEveryRowOfAFilesetListedTwice() {
    ModelFactory factory;
    const FilesetModel twice = factory.model(makeFileset(1, "Twice"));
    FilesetListModel list;
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The same fileset stands in rows 0 and 2 with another one between them, so the two rows
    // cannot be joined into one range and need a signal each.
    list.setFilesets({twice, factory.model(makeFileset(2, "Once")), twice});
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    factory.tracker(1).updateStatus(FilesetStatus::installed, std::nullopt);
    endOfTurn();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 2);
}

// The filter shows installed filesets, and the batch flips the status of the listed ones. {1, 3,
// 5} becomes {2, 4, 6}, {1, 2, 5, 6} becomes {3, 4}, and {1, 4} grows to all six.
void TestSearchAndFilter::batchOfStatusChangesRefiltersTheWholeRange_data() {
    QTest::addColumn<QList<qint64>>("installedIds"); // before the batch
    QTest::addColumn<QList<qint64>>("changedIds");   // the trackers the batch flips
    QTest::newRow("every row comes or leaves") << QList<qint64>{1, 3, 5} << QList<qint64>{1, 2, 3, 4, 5, 6};
    QTest::newRow("rows leave at both ends") << QList<qint64>{1, 2, 5, 6} << QList<qint64>{1, 2, 3, 4, 5, 6};
    QTest::newRow("runs come between kept rows") << QList<qint64>{1, 4} << QList<qint64>{2, 3, 5, 6};
}

// A batch that changes every status reaches the filtered rows as one changed range of the list: the
// rows it lets through and holds back come and leave one by one, in their places.
void TestSearchAndFilter::batchOfStatusChangesRefiltersTheWholeRange() {
    QFETCH(QList<qint64>, installedIds);
    QFETCH(QList<qint64>, changedIds);
    ModelFactory factory;
    QList<FilesetModel> models;
    for (qint64 id = 1; id <= 6; ++id)
        models << factory.model(makeFileset(id, QStringLiteral("Fileset %1").arg(id)),
                                installedIds.contains(id) ? FilesetStatus::installed : FilesetStatus::notInstalled);
    FilesetListModel list;
    list.setFilesets(models);
    SearchAndFilter filters;
    // Set before the proxy exists, so the mirror starts from the installed rows and not from all
    // six.
    filters.statusFilter().set(FilterStatus::installed);
    FilesetFilterProxyModel shown(filters);
    shown.setSourceModel(&list);
    QAbstractItemModelTester shownTester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ModelMirror view(shown);
    // Watches the list, not the proxy: it shows whether the change arrived as one range.
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    {
        const FilesetInstallationStatusAdjuster::Batch batch(factory.adjuster());
        for (const qint64 id : std::as_const(changedIds)) {
            FilesetInstallationStatusModel& tracker = factory.tracker(id);
            tracker.updateStatus(tracker.status() == FilesetStatus::installed ? FilesetStatus::notInstalled
                                                                               : FilesetStatus::installed,
                                 std::nullopt);
        }
    }
    endOfTurn();

    QList<qint64> expected;
    // Installed at the end means exactly one of the two: installed and not flipped, or flipped and
    // not installed before.
    for (qint64 id = 1; id <= 6; ++id)
        if (installedIds.contains(id) != changedIds.contains(id))
            expected << id;
    QCOMPARE(idsOf(shown), expected);
    QCOMPARE(view.rows, ModelMirror(shown).rows);
    QCOMPARE(view.resets, 0);
    // Six changed neighbours make one range. The last case changes rows 1, 2, 4 and 5, which are
    // two separate runs, so it is left out of this check.
    if (changedIds.size() == 6)
        QCOMPARE(changed.size(), 1);
}

// Runs with a QCoreApplication, which endOfTurn() needs, and without a display. The moc file
// follows because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSearchAndFilter)
#include "tst_search_and_filter.moc"
