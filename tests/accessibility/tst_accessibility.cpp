// Keyboard and screen-reader use of the whole frame against the daemon simulator: what each
// screen's controls tell assistive technology (role, name, press action), the Tab order, the
// keys of the grid, the tree and the pages, and how dialogs and the split-button menu hold the
// keyboard (focus in, Tab kept inside, Escape, focus back to the opener).
#include "common/test_support.h"
#include "common/ui_fixture.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "widgets/navigation_utils.h"
#include "widgets/snack_bar.h"

#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace kiosk;
using namespace kiosk::test;

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void homeControls_data();
    void homeControls();
    void pageControls_data();
    void pageControls();
    void pressActionsDoWhatAClickDoes_data();
    void pressActionsDoWhatAClickDoes();
    void tabFollowsTheReadingOrder();
    void gridKeysOpenTheDetailsAndBackComesBack_data();
    void gridKeysOpenTheDetailsAndBackComesBack();
    void treeKeys();
    void ctrlFFocusesTheSearch();
    void dialogsHoldTheKeyboard_data();
    void dialogsHoldTheKeyboard();
    void splitMenuHoldsTheKeyboard();
    void dialogsHideThePageFromTheTree_data();
    void dialogsHideThePageFromTheTree();
    void statusChangesRenameTheActionControl();
    void splitButtonLabelFits_data();
    void splitButtonLabelFits();

private:
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<UiFixture> m_ui;
};

namespace {

QString fixture(const QString& name) {
    return qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/tests/home/") + name;
}

// The first item of that name at or below root; only among visible ones when asked (the menus of
// other cards share entry names).
QQuickItem* findUnder(QQuickItem* root, const QString& objectName, bool visibleOnly = false) {
    if (!root || (visibleOnly && !root->isVisible()))
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findUnder(child, objectName, visibleOnly))
            return found;
    }
    return nullptr;
}

// "name" or "outer/inner": the item named inner under the item named outer.
QQuickItem* findPath(UiFixture& ui, const QString& path) {
    // The offscreen platform has no accessibility bridge, so nothing reports it active; as a
    // screen reader's bridge does, this tells every control made so far to give its role.
    QAccessible::setActive(true);
    const QStringList parts = path.split(u'/');
    QQuickItem* item = ui.find(parts.first());
    for (qsizetype i = 1; item && i < parts.size(); ++i)
        item = findUnder(item, parts[i]);
    return item;
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

QQuickItem* findVisible(UiFixture& ui, const QString& objectName) {
    return findUnder(ui.window()->contentItem(), objectName, true);
}

// Puts the grid's keyboard position on the card of this fileset.
bool makeCurrent(UiFixture& ui, int revisionId) {
    QQuickItem* grid = ui.find(QStringLiteral("filesetGrid"));
    for (int i = 0; i < grid->property("count").toInt(); ++i) {
        grid->setProperty("currentIndex", i);
        auto* current = grid->property("currentItem").value<QQuickItem*>();
        if (current && current->objectName() == QStringLiteral("fileset-%1").arg(revisionId))
            return true;
    }
    return false;
}

// The nearest named item at or above the focus, for readable failures.
QString focusName(UiFixture& ui) {
    for (QQuickItem* item = ui.window()->activeFocusItem(); item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            return item->objectName();
    }
    return QStringLiteral("<none>");
}

bool press(QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible || !accessible->actionInterface()
        || !accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

Navigator& navigatorOf(UiFixture& ui) {
    return *ui.engine().singletonInstance<Navigator*>(qmlTypeId("Velbrook.Kiosk", 1, 0, "Navigator"));
}

DesktopHomeScreenState* homeState(UiFixture& ui) {
    return qobject_cast<DesktopHomeScreenState*>(ui.findObject(QStringLiteral("homeState")));
}

QString countText(UiFixture& ui) {
    QQuickItem* count = ui.find(QStringLiteral("itemsCount"));
    return count ? count->property("text").toString() : QString();
}

void key(UiFixture& ui, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(ui.window(), key, modifiers);
}

// Tabs until the named item (or something inside it) has the focus; false after 30 presses.
bool tabTo(UiFixture& ui, const QString& path) {
    QQuickItem* target = findPath(ui, path);
    for (int i = 0; target && i < 30; ++i) {
        if (isInside(ui.window()->activeFocusItem(), target))
            return true;
        key(ui, Qt::Key_Tab);
    }
    return false;
}

// The object names of everything in the window's accessibility tree, walked from its root down
// through child() as a screen reader does.
void collectTreeNames(QAccessibleInterface* node, QStringList& names) {
    if (QObject* object = node->object(); object && !object->objectName().isEmpty())
        names.append(object->objectName());
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            collectTreeNames(child, names);
    }
}

QStringList treeNames(UiFixture& ui) {
    QStringList names;
    collectTreeNames(QAccessible::queryAccessibleInterface(ui.window()), names);
    return names;
}

// "sim:<command>" is sent to the simulator; "notification:<id>" clicks that desktop notification
// once it is posted; anything else is an item path pressed through its press action.
bool perform(UiFixture& ui, SimProcess& sim, const QString& step) {
    if (step.startsWith(QLatin1String("sim:")))
        return sim.command(step.mid(4)) == QLatin1String("ok");
    if (step.startsWith(QLatin1String("notification:"))) {
        const int id = step.mid(13).toInt();
        const auto posted = [&] {
            const auto& all = ui.notifications().posted;
            return std::any_of(all.begin(), all.end(), [&](const auto& entry) { return entry.id == id; });
        };
        if (!QTest::qWaitFor(posted, 10000))
            return false;
        ui.notifications().click(id);
        return true;
    }
    return press(findPath(ui, step));
}

} // namespace

void TestAccessibility::initTestCase() {
    m_home = std::make_unique<ScratchHome>();
}

// Each case starts on the home page with the catalogue listed and the keyboard nowhere.
void TestAccessibility::init() {
    m_sim = std::make_unique<SimProcess>(UiFixture::simArguments(fixture(QStringLiteral("home.json"))));
    m_ui = std::make_unique<UiFixture>(m_sim.get());
    QVERIFY(m_ui->loadApp());
    QTRY_COMPARE_WITH_TIMEOUT(countText(*m_ui), QStringLiteral("6"), 10000);
    QQuickTest::qWaitForPolish(m_ui->window());
    SnackBarMessenger::of(m_ui->find(QStringLiteral("homeBody")))
        .setDuration(SnackBarType::success, std::chrono::milliseconds(60000));
}

void TestAccessibility::cleanup() {
    m_ui.reset();
    m_sim.reset();
}

// What a screen reader hears for each control of the home page. "outer/inner" names an item
// inside another.
void TestAccessibility::homeControls_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("search") << "searchField" << QAccessible::EditableText << "Search" << "" << true;
    QTest::newRow("type filter") << "typeFilter" << QAccessible::ComboBox << "All Types" << "" << true;
    QTest::newRow("status filter") << "statusFilter" << QAccessible::ComboBox << "All Statuses" << "" << true;
    QTest::newRow("invitations") << "vppUserDialogButton" << QAccessible::Button << "Organizations" << "" << true;
    QTest::newRow("tree") << "categoriesList" << QAccessible::Tree << "Categories" << "" << true;
    QTest::newRow("tree entry") << "category-All Categories" << QAccessible::TreeItem << "All Categories" << "" << true;
    QTest::newRow("collapsed tree entry") << "category-Productivity" << QAccessible::TreeItem << "Productivity"
                                          << "Collapsed" << true;
    QTest::newRow("device info") << "deviceInfoEntry" << QAccessible::Button << "Device Info" << "" << true;
    QTest::newRow("grid") << "filesetGrid" << QAccessible::List << "Catalogue" << "" << true;
    QTest::newRow("card") << "fileset-3002" << QAccessible::ListItem << "Code Editor" << "An editor for code" << true;
    QTest::newRow("card title") << "fileset-3002/filesetTitle" << QAccessible::StaticText << "Code Editor" << ""
                                << true;
    QTest::newRow("install") << "action-3002/filesetActionButton" << QAccessible::Button << "Install"
                             << "Code Editor" << true;
    QTest::newRow("split main") << "action-3001/splitButtonMain" << QAccessible::Button << "Uninstall"
                                << "Word Processor" << true;
    QTest::newRow("split menu") << "action-3001/split-button-actions-button" << QAccessible::Button
                                << "More Options" << "Word Processor" << true;
}

void TestAccessibility::homeControls() {
    QFETCH(QString, path);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, enabled);

    QQuickItem* item = findPath(*m_ui, path);
    QVERIFY2(item, qPrintable(path));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    QVERIFY(accessible && accessible->isValid());
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    if (!description.isEmpty())
        QCOMPARE(accessible->text(QAccessible::Description), description);
    QCOMPARE(!accessible->state().disabled, enabled);
    QVERIFY(!accessible->state().invisible);
}

// The details and information pages and the dialogs, each opened for its rows.
void TestAccessibility::pageControls_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("details back") << "fileset-3002" << "detailsBackButton" << QAccessible::Button << "Back";
    QTest::newRow("details install") << "fileset-3002" << "filesetDetailsScreen/filesetActionButton"
                                     << QAccessible::Button << "Install";
    QTest::newRow("information back") << "deviceInfoEntry" << "informationBackButton" << QAccessible::Button
                                      << "Back";
    QTest::newRow("verify") << "deviceInfoEntry" << "verifyButton" << QAccessible::Button << "Verify Device";
    QTest::newRow("invitations dialog") << "vppUserDialogButton" << "vppUserDialog" << QAccessible::Dialog
                                        << "Organizations";
    QTest::newRow("invitations close") << "vppUserDialogButton" << "vppDialogClose" << QAccessible::Button
                                       << "Close";
    QTest::newRow("uninstall dialog") << "action-3001/splitButtonMain" << "confirmUninstallDialog"
                                      << QAccessible::Dialog << "Uninstall Word Processor";
    QTest::newRow("uninstall cancel") << "action-3001/splitButtonMain" << "confirmUninstallCancel"
                                      << QAccessible::Button << "Cancel";
    QTest::newRow("uninstall confirm") << "action-3001/splitButtonMain" << "confirmUninstallConfirm"
                                       << QAccessible::Button << "Uninstall";
}

void TestAccessibility::pageControls() {
    QFETCH(QString, opener);
    QFETCH(QString, path);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    QVERIFY(press(findPath(*m_ui, opener)));
    QTRY_VERIFY_WITH_TIMEOUT(findPath(*m_ui, path) && findPath(*m_ui, path)->isVisible(), 10000);
    QQuickTest::qWaitForPolish(m_ui->window());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(findPath(*m_ui, path));
    QVERIFY(accessible && accessible->isValid());
    QCOMPARE(accessible->role(), role);
    QTRY_COMPARE(accessible->text(QAccessible::Name), name);
    if (role != QAccessible::Dialog)
        QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// The accessibility bus's Press does what a click does, on every kind of control.
void TestAccessibility::pressActionsDoWhatAClickDoes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown"); // the item that the press brings up

    QTest::newRow("card opens its details") << "fileset-3002" << "filesetDetailsScreen";
    QTest::newRow("device info") << "deviceInfoEntry" << "informationBackButton";
    QTest::newRow("invitations") << "vppUserDialogButton" << "vppUserDialog";
    QTest::newRow("install") << "action-3002/filesetActionButton" << "snackBarText";
    QTest::newRow("split main") << "action-3001/splitButtonMain" << "confirmUninstallDialog";
    QTest::newRow("split menu") << "action-3001/split-button-actions-button" << "splitAction-Reinstall";
    QTest::newRow("tree entry selects") << "category-Development" << "highlight-Development";
}

void TestAccessibility::pressActionsDoWhatAClickDoes() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    Navigator& navigator = navigatorOf(*m_ui);
    QVERIFY(press(findPath(*m_ui, path)));
    QTRY_VERIFY_WITH_TIMEOUT(findVisible(*m_ui, shown), 10000);
    if (shown.startsWith(QLatin1String("highlight-")))
        QTRY_VERIFY(findVisible(*m_ui, shown)->property("color").value<QColor>().alpha() > 0);
    // Once, not twice: one page or dialog above the home page. The item shows after its opening
    // transition; a second opening by the same press would be on the stack by then.
    QVERIFY(navigator.depth() <= 2);
}

void TestAccessibility::tabFollowsTheReadingOrder() {
    // The grid hands the focus to its current card (the first, "System Update 14.5"), then Tab
    // reaches that card's action, and after it the search field again.
    const QStringList expected{"searchField", "typeFilter", "statusFilter", "vppUserDialogButton",
                               "categoriesList", "deviceInfoEntry", "fileset-3003", "filesetActionButton",
                               "searchField"};
    QStringList order;
    for (int i = 0; i < expected.size(); ++i) {
        key(*m_ui, Qt::Key_Tab);
        order << focusName(*m_ui);
    }
    QCOMPARE(order, expected);
    // Shift+Tab walks back.
    key(*m_ui, Qt::Key_Backtab);
    m_ui->saveScreenshot(QStringLiteral("focus-ring-card-action"));
    key(*m_ui, Qt::Key_Backtab);
    QCOMPARE(focusName(*m_ui), QStringLiteral("fileset-3003"));
    key(*m_ui, Qt::Key_Backtab);
    QCOMPARE(focusName(*m_ui), QStringLiteral("deviceInfoEntry"));
}

// Arrow keys move between the cards (two columns at this width), Return opens the current one;
// Alt+Left and Backspace go back.
void TestAccessibility::gridKeysOpenTheDetailsAndBackComesBack_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("index"); // of the card opened
    QTest::addColumn<int>("backKey");
    QTest::addColumn<int>("backModifiers");

    QTest::newRow("first, Alt+Left") << QList<int>{} << 0 << int(Qt::Key_Left) << int(Qt::AltModifier);
    QTest::newRow("right, Backspace") << QList<int>{Qt::Key_Right} << 1 << int(Qt::Key_Backspace) << 0;
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << 2 << int(Qt::Key_Backspace) << 0;
    QTest::newRow("down, right, up") << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Up} << 1
                                     << int(Qt::Key_Backspace) << 0;
    QTest::newRow("left at the start stays") << QList<int>{Qt::Key_Left, Qt::Key_Up} << 0
                                             << int(Qt::Key_Backspace) << 0;
}

void TestAccessibility::gridKeysOpenTheDetailsAndBackComesBack() {
    QFETCH(QList<int>, keys);
    QFETCH(int, index);
    QFETCH(int, backKey);
    QFETCH(int, backModifiers);
    Navigator& navigator = navigatorOf(*m_ui);
    DesktopHomeScreenState* state = homeState(*m_ui);

    QVERIFY(tabTo(*m_ui, QStringLiteral("filesetGrid")));
    QCOMPARE(m_ui->find(QStringLiteral("filesetGrid"))->property("currentIndex").toInt(), 0);
    for (int k : keys)
        key(*m_ui, Qt::Key(k));
    auto* grid = m_ui->find(QStringLiteral("filesetGrid"));
    QCOMPARE(grid->property("currentIndex").toInt(), index);
    QQuickItem* current = grid->property("currentItem").value<QQuickItem*>();
    QVERIFY(current && findUnder(current, QStringLiteral("filesetFocusRing"))->isVisible());
    if (index == 1)
        m_ui->saveScreenshot(QStringLiteral("focus-ring-card"));
    const QString expectedTitle = current->property("title").toString();
    QVERIFY(!expectedTitle.isEmpty());
    QCOMPARE(state->filesetsModel()->data(state->filesetsModel()->index(index, 0), FilesetListModel::TitleRole)
                 .toString(),
             expectedTitle);

    key(*m_ui, Qt::Key_Return);
    QTRY_COMPARE(navigator.depth(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(m_ui->find(QStringLiteral("filesetDetailsScreen")), 10000);
    key(*m_ui, Qt::Key(backKey), Qt::KeyboardModifiers(backModifiers));
    QTRY_COMPARE(navigator.depth(), 1);
}

void TestAccessibility::treeKeys() {
    DesktopHomeScreenState* state = homeState(*m_ui);
    CategoryTreeModel* tree = state->categoriesModel();
    QVERIFY(tabTo(*m_ui, QStringLiteral("categoriesList")));
    // All Categories, Development, Productivity: the keyboard starts on the selected first row.
    QQuickItem* list = m_ui->find(QStringLiteral("categoriesList"));
    QCOMPARE(list->property("currentRow").toInt(), 0);
    key(*m_ui, Qt::Key_Down);
    key(*m_ui, Qt::Key_Down);
    key(*m_ui, Qt::Key_Down); // stays on the last row
    QCOMPARE(list->property("currentRow").toInt(), 2);
    key(*m_ui, Qt::Key_Right);
    QTRY_COMPARE(tree->rowCount(), 5);
    QQuickItem* productivity = m_ui->find(QStringLiteral("category-Productivity"));
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(productivity)->text(QAccessible::Description),
                 QStringLiteral("Expanded"));
    key(*m_ui, Qt::Key_Down);
    QVERIFY(findUnder(m_ui->find(QStringLiteral("category-notes")), QStringLiteral("categoryFocusRing"))->isVisible());
    m_ui->saveScreenshot(QStringLiteral("focus-ring-tree"));
    key(*m_ui, Qt::Key_Up);
    key(*m_ui, Qt::Key_Left);
    QTRY_COMPARE(tree->rowCount(), 3);
    key(*m_ui, Qt::Key_Return);
    QTRY_VERIFY(tree->data(tree->index(2), CategoryTreeModel::SelectedRole).toBool());
    QVERIFY(!tree->data(tree->index(0), CategoryTreeModel::SelectedRole).toBool());
    key(*m_ui, Qt::Key_Up);
    key(*m_ui, Qt::Key_Up);
    key(*m_ui, Qt::Key_Space);
    QTRY_VERIFY(tree->data(tree->index(0), CategoryTreeModel::SelectedRole).toBool());
}

void TestAccessibility::ctrlFFocusesTheSearch() {
    QVERIFY(tabTo(*m_ui, QStringLiteral("deviceInfoEntry")));
    m_ui->saveScreenshot(QStringLiteral("focus-ring-home"));
    key(*m_ui, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focusName(*m_ui), QStringLiteral("searchField"));
}

// Each dialog takes the keyboard from the control that opened it and keeps it: Tab stays inside,
// typed letters reach nothing behind it, Escape closes exactly the dismissible ones, and the
// focus comes back to the opener.
void TestAccessibility::dialogsHoldTheKeyboard_data() {
    QTest::addColumn<QString>("opener");  // a control tabbed to and pressed with Space, or
    QTest::addColumn<QString>("command"); // a simulator command that opens the dialog
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("firstFocus");
    QTest::addColumn<bool>("escapeCloses");

    QTest::newRow("uninstall confirmation") << "action-3001/splitButtonMain" << "" << "confirmUninstallDialog"
                                            << "confirmUninstallCancel" << true;
    QTest::newRow("invitations") << "vppUserDialogButton" << "" << "vppUserDialog" << "vppDialogClose" << true;
    QTest::newRow("locked device") << "" << "lock on" << "lockedDeviceModalContent" << "lockedDeviceModalContent"
                                   << false;
    QTest::newRow("missing device") << "" << "missing on" << "lockedDeviceModalContent"
                                    << "lockedDeviceModalContent" << false;
}

void TestAccessibility::dialogsHoldTheKeyboard() {
    QFETCH(QString, opener);
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QString, firstFocus);
    QFETCH(bool, escapeCloses);
    Navigator& navigator = navigatorOf(*m_ui);

    QQuickItem* openerItem = nullptr;
    QVERIFY(makeCurrent(*m_ui, 3001));
    if (!opener.isEmpty()) {
        QVERIFY(tabTo(*m_ui, opener));
        openerItem = m_ui->window()->activeFocusItem();
        key(*m_ui, Qt::Key_Space);
    } else {
        QVERIFY(tabTo(*m_ui, QStringLiteral("searchField")));
        QCOMPARE(m_sim->command(command), QStringLiteral("ok"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_ui->find(dialog) && m_ui->find(dialog)->isVisible(), 10000);
    QQuickItem* dialogItem = m_ui->find(dialog);
    QTRY_VERIFY(isInside(m_ui->window()->activeFocusItem(), dialogItem));
    QCOMPARE(focusName(*m_ui), firstFocus);
    if (dialog == QLatin1String("confirmUninstallDialog"))
        m_ui->saveScreenshot(QStringLiteral("focus-ring-dialog"));

    for (int i = 0; i < 8; ++i) {
        key(*m_ui, i % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        QVERIFY2(isInside(m_ui->window()->activeFocusItem(), dialogItem), qPrintable(focusName(*m_ui)));
    }
    // Typing reaches no field behind the dialog: the search field, which would have taken it at
    // once, stays empty (a locked device shows none).
    for (char c : {'w', 'o', 'r', 'd'})
        QTest::keyClick(m_ui->window(), c);
    if (const QQuickItem* field = m_ui->find(QStringLiteral("searchField")))
        QCOMPARE(field->property("text").toString(), QString());
    QCOMPARE(homeState(*m_ui)->searchText(), QString());

    const int depth = navigator.depth();
    key(*m_ui, Qt::Key_Escape);
    if (!escapeCloses) {
        // A dialog that closes starts to within the key press and gives up the focus at once.
        QVERIFY2(isInside(m_ui->window()->activeFocusItem(), dialogItem), qPrintable(focusName(*m_ui)));
        QCOMPARE(navigator.depth(), depth);
        return;
    }
    QTRY_COMPARE(navigator.depth(), depth - 1);
    QTRY_VERIFY(!m_ui->find(dialog) || !m_ui->find(dialog)->isVisible());
    QTRY_COMPARE(m_ui->window()->activeFocusItem(), openerItem);
}

void TestAccessibility::splitMenuHoldsTheKeyboard() {
    QVERIFY(makeCurrent(*m_ui, 3001));
    QVERIFY(tabTo(*m_ui, QStringLiteral("action-3001/split-button-actions-button")));
    QQuickItem* chevron = m_ui->window()->activeFocusItem();
    key(*m_ui, Qt::Key_Space);
    QPointer<QQuickItem> menu;
    QTRY_VERIFY((menu = findVisible(*m_ui, QStringLiteral("splitAction-Reinstall"))));
    QTRY_COMPARE(focusName(*m_ui), QStringLiteral("splitAction-Reinstall"));
    m_ui->saveScreenshot(QStringLiteral("focus-ring-split-menu"));
    key(*m_ui, Qt::Key_Tab);
    key(*m_ui, Qt::Key_Down);
    QCOMPARE(focusName(*m_ui), QStringLiteral("splitAction-Reinstall"));
    key(*m_ui, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(m_ui->window()->activeFocusItem(), chevron);
    // Again, and Return on the entry runs it.
    key(*m_ui, Qt::Key_Space);
    QTRY_COMPARE(focusName(*m_ui), QStringLiteral("splitAction-Reinstall"));
    key(*m_ui, Qt::Key_Return);
    // Running the entry rebuilds the split button, menu and all, for the new status.
    QTRY_VERIFY(!menu || !menu->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(SnackBarMessenger::of(m_ui->find(QStringLiteral("homeBody"))).text(),
                              QStringLiteral("Installation successfully requested"), 10000);
}

// While a modal dialog is open, the tree from the window's root holds the dialog's controls and
// none of the page behind it; once it closes, the page's controls are back.
void TestAccessibility::dialogsHideThePageFromTheTree_data() {
    QTest::addColumn<QString>("setup"); // a step before the dialog opens, or empty
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("dialogControl");
    QTest::addColumn<QString>("close");

    QTest::newRow("uninstall confirmation") << "" << "action-3001/splitButtonMain" << "confirmUninstallCancel"
                                            << "confirmUninstallCancel";
    QTest::newRow("invitations") << "" << "vppUserDialogButton" << "vppDialogClose" << "vppDialogClose";
    QTest::newRow("installation failed") << "sim:outcome 3002 APP_STORE_FATAL_ERROR"
                                         << "action-3002/filesetActionButton" << "installationFailedTryAgain"
                                         << "installationFailedCancel";
    QTest::newRow("locked device") << "" << "sim:lock on" << "lockedDeviceModalContent" << "sim:lock off";
    QTest::newRow("missing device") << "" << "sim:missing on" << "lockedDeviceModalContent" << "sim:missing off";
    QTest::newRow("notification") << R"(sim:notify add {"messageId": 41, "title": "Printer moved", "author": "IT", "body": "Floor 2"})"
                                  << "notification:41" << "notificationDialogAction-ok" << "notificationDialogAction-ok";
}

void TestAccessibility::dialogsHideThePageFromTheTree() {
    QFETCH(QString, setup);
    QFETCH(QString, open);
    QFETCH(QString, dialogControl);
    QFETCH(QString, close);
    const QStringList pageControls{QStringLiteral("searchField"), QStringLiteral("filesetGrid"),
                                   QStringLiteral("categoriesList"), QStringLiteral("deviceInfoEntry"),
                                   QStringLiteral("vppUserDialogButton"), QStringLiteral("fileset-3001")};
    const auto pageControlsListed = [&](const QStringList& names) {
        return std::count_if(names.begin(), names.end(), [&](const QString& name) {
            return pageControls.contains(name) || name.startsWith(QLatin1String("fileset-"));
        });
    };
    const auto missingFromTree = [&] {
        const QStringList names = treeNames(*m_ui);
        QStringList missing;
        for (const QString& name : pageControls) {
            if (!names.contains(name))
                missing.append(name);
        }
        return missing;
    };
    QAccessible::setActive(true);
    QCOMPARE(missingFromTree(), QStringList());

    if (!setup.isEmpty())
        QVERIFY(perform(*m_ui, *m_sim, setup));
    QVERIFY(perform(*m_ui, *m_sim, open));
    QTRY_VERIFY_WITH_TIMEOUT(treeNames(*m_ui).contains(dialogControl), 10000);
    const QStringList whileOpen = treeNames(*m_ui);
    QVERIFY2(pageControlsListed(whileOpen) == 0, qPrintable(whileOpen.join(u' ')));

    QVERIFY(perform(*m_ui, *m_sim, close));
    QTRY_VERIFY_WITH_TIMEOUT(!treeNames(*m_ui).contains(dialogControl), 10000);
    // The page behind the locked-device dialog is drawn again first.
    QTRY_COMPARE_WITH_TIMEOUT(missingFromTree(), QStringList(), 10000);
}

// A request's course renames the control that the screen reader reads (the bus announces the change;
// the end-to-end test hears it there).
void TestAccessibility::statusChangesRenameTheActionControl() {
    QQuickItem* action = m_ui->find(QStringLiteral("action-3002"));
    QVERIFY(press(findUnder(action, QStringLiteral("filesetActionButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(SnackBarMessenger::of(action).text(),
                              QStringLiteral("Installation successfully requested"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(findUnder(action, QStringLiteral("splitButtonMain"))
                                 && findUnder(action, QStringLiteral("splitButtonMain"))->isVisible(),
                             10000);
    QQuickItem* main = findUnder(action, QStringLiteral("splitButtonMain"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(main);
    QTRY_COMPARE_WITH_TIMEOUT(accessible->text(QAccessible::Name), QStringLiteral("Uninstall"), 10000);
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Code Editor"));

    // The message bar is an alert with its text, readable on the bus.
    QQuickItem* text = m_ui->find(QStringLiteral("snackBarText"));
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(text->parentItem());
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Installation successfully requested"));
}

// A label too long for the capped split button shrinks as the plain button's does, and gives the
// icon's place up only when even the smallest size would not fit beside it.
void TestAccessibility::splitButtonLabelFits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("iconShown");
    QTest::addColumn<bool>("shrunk");

    QTest::newRow("short") << "Install" << true << false;
    QTest::newRow("German") << "Installieren" << true << true;
    QTest::newRow("French") << "Désinstaller" << true << true;
    QTest::newRow("too long for the icon") << "Erneut installieren" << false << true;
}

void TestAccessibility::splitButtonLabelFits() {
    QFETCH(QString, text);
    QFETCH(bool, iconShown);
    QFETCH(bool, shrunk);
    QQuickItem* split = m_ui->load(QByteArray("SplitButton { anchors.fill: undefined; text: \"") + text.toUtf8()
                                   + "\"; icon: \"download\"; actions: [{text: \"Reinstall\", icon: \"reset\"}] }");
    QVERIFY(split);
    split->setSize(QSizeF(split->implicitWidth(), split->implicitHeight()));
    QQuickTest::qWaitForPolish(m_ui->window());
    QQuickItem* label = findUnder(split, QStringLiteral("splitButtonLabel"));
    QCOMPARE(split->property("iconShown").toBool(), iconShown);
    QVERIFY(!label->property("truncated").toBool());
    QVERIFY(label->property("contentWidth").toReal() <= label->width() + 0.5);
    const int drawnSize = label->property("fontInfo").toMap().value(QStringLiteral("pixelSize")).toInt();
    QCOMPARE(drawnSize < label->property("font").value<QFont>().pixelSize(), shrunk);
    QVERIFY(drawnSize >= 9);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
