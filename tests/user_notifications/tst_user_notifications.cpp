// User notifications against a scripted server, on an offscreen window with recorded desktop
// notifications: what is posted and withdrawn, the dialog a click opens and the acknowledgement
// after it closes, stacked dialogs over an empty kiosk, coalesced refreshes, and notifications the
// kiosk cannot read.
#include "common/log_capture.h"
#include "user_notifications_ui.h"
#include "widgets/notifications/notification_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace kiosk;
using namespace kiosk::test;

// Every slot that needs the app builds its own NotificationsUi on the stack, so ids, recorded
// posts and server calls never carry over from one test or data row to the next. The usual order
// is to queue messages with notify(), call start(), wait with QTRY_ for the posted ids and only
// then click or change something on the server.
class TestUserNotifications : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    // Renaming only one of the two breaks the pair, and the QFETCH calls then find no data.
    void dialogActions_data();
    void dialogActions();

    void validNotificationsArePostedUnderTheirAuthor();
    void notificationsThatLeaveAreWithdrawn_data();
    void notificationsThatLeaveAreWithdrawn();
    void closingTheDialogAcknowledges_data();
    void closingTheDialogAcknowledges();
    void linkButtonOpensTheLinkAndKeepsTheDialog();
    void openDialogIsNotPostedAgain();
    void stackedDialogsDarkenOnceAndTheEmptyKioskClosesAfterTheLast();
    void clickOnANotificationThatLeftDoesNothing();
    void refreshesRequestedMeanwhileFoldIntoOne();
    void unreadableNotificationsAreSkipped_data();
    void unreadableNotificationsAreSkipped();
    void dialogLayout();
};

namespace {

using Kind = NotificationDialogAction::Kind;

// The record only grows: an id stays in it after its notification was withdrawn, and a second post
// would add the id again. Comparing the whole list therefore checks order and repeats too. What
// the desktop shows at the moment is in `active` instead.
QList<qint64> postedIds(UiFixture& ui) {
    QList<qint64> ids;
    for (const auto& posted : ui.notifications().posted)
        ids.append(posted.id);
    return ids;
}

// The popup that draws a dialog's content.
QObject* popupOf(QObject* content) {
    // Walks the QObject parents, starting with the content itself, and matches the class by name,
    // so no private Qt Quick header is needed. Null content gives null.
    for (QObject* object = content; object; object = object->parent()) {
        if (object->inherits("QQuickPopup"))
            return object;
    }
    return nullptr;
}

// A null dialog or an item that isn't found gives "<missing>", so a comparison fails with a
// readable value instead of crashing on a null pointer.
QString textOf(QObject* dialog, const QString& objectName) {
    QObject* item = dialog ? NotificationsUi::findIn(dialog, objectName) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

void TestUserNotifications::dialogActions_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("urlLabel");
    QTest::addColumn<QList<NotificationDialogAction>>("expected");

    const QList<NotificationDialogAction> ok{{Kind::ok, QStringLiteral("OK"), {}}};
    QTest::newRow("no link") << QString() << QString() << ok;
    // Half a link is no link: a URL without a label, or a label without a URL, still gives the
    // single OK action.
    QTest::newRow("url without label") << QStringLiteral("https://example.org") << QString() << ok;
    QTest::newRow("label without url") << QString() << QStringLiteral("Read more") << ok;
    // The lists are compared in order, so Close has to come before the link. Only the openLink
    // action carries the URL.
    QTest::newRow("link") << QStringLiteral("https://example.org") << QStringLiteral("Read more")
                          << QList<NotificationDialogAction>{
                                 {Kind::close, translate().close(), {}},
                                 {Kind::openLink, QStringLiteral("Read more"), QStringLiteral("https://example.org")}};
}

void TestUserNotifications::dialogActions() {
    QFETCH(QString, url);
    QFETCH(QString, urlLabel);
    QFETCH(QList<NotificationDialogAction>, expected);
    NotificationModel notification;
    notification.url = url;
    notification.urlLabel = urlLabel;
    QCOMPARE(getNotificationDialogActions(notification), expected);
}

void TestUserNotifications::validNotificationsArePostedUnderTheirAuthor() {
    // Created before the app, so it is already listening when the first refresh discards the
    // expired notification.
    LogCapture log(LogLevel::Info);
    NotificationsUi app(QStringLiteral("catalogue.json"));
    // The padding around title, author and body is deliberate: the comparisons below expect the
    // trimmed text.
    app.notify(R"({"messageId": 11, "title": " Maintenance ", "author": "  IT Desk ", "body": " Reboot tonight. ", "expiresInSeconds": 3600})");
    // A negative lifetime means the notification has already expired when it is first fetched.
    // Number 13 has no expiry at all and must still be posted.
    app.notify(R"({"messageId": 12, "title": "Expired", "author": "HR", "body": "Old", "expiresInSeconds": -1})");
    app.notify(R"({"messageId": 13, "title": "Welcome", "author": "HR", "body": "Hello"})");
    QVERIFY(app.start());

    QTRY_COMPARE(postedIds(app.ui), (QList<qint64>{11, 13}));
    QTRY_VERIFY(app.settled());
    const auto& posted = app.ui.notifications().posted;
    // The desktop notification is headed by the author. The message's own title stays in the
    // pending model, where it is checked below.
    QCOMPARE(posted[0].title, QStringLiteral("IT Desk"));
    QCOMPARE(posted[0].body, QStringLiteral("Reboot tonight."));
    QCOMPARE(app.pendingIds(), (QList<int>{11, 13}));
    QCOMPARE(app.notifications->pendingNotifications().first().second.title, QStringLiteral("Maintenance"));
    QVERIFY(log.messages().contains(QStringLiteral("[Desktop Home Screen] Discarding expired notification NotificationModel")));
    // The expired notification was never posted, so there is nothing to withdraw either.
    QVERIFY(app.ui.notifications().cancelled.isEmpty());
}

void TestUserNotifications::notificationsThatLeaveAreWithdrawn_data() {
    QTest::addColumn<bool>("expires"); // else the administrator withdraws it
    QTest::newRow("expired") << true;
    QTest::newRow("withdrawn by the administrator") << false;
}

void TestUserNotifications::notificationsThatLeaveAreWithdrawn() {
    QFETCH(bool, expires);
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(R"({"messageId": 21, "title": "A", "author": "IT", "body": "a"})");
    app.notify(R"({"messageId": 22, "title": "B", "author": "IT", "body": "b"})");
    QVERIFY(app.start());
    QTRY_COMPARE(app.ui.notifications().active, (QList<int>{21, 22}));
    // Lets the start-up refresh finish first, so the change below is picked up by a refresh of its
    // own.
    QTRY_VERIFY(app.settled());

    // The daemon announces the change; the refresh it starts withdraws 21 and leaves 22 alone.
    if (expires)
        app.expire(21);
    else
        app.withdraw(21);
    // Compares the full list of withdrawals, so withdrawing 22 as well would fail here.
    QTRY_COMPARE(app.ui.notifications().cancelled, QList<int>{21});
    QTRY_VERIFY(app.settled());
    QCOMPARE(app.ui.notifications().active, QList<int>{22});
    QCOMPARE(app.pendingIds(), QList<int>{22});
    QCOMPARE(postedIds(app.ui), (QList<qint64>{21, 22})); // 22 was still shown: not posted again
}

void TestUserNotifications::closingTheDialogAcknowledges_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("closeButton");
    // This message is padded and the linked one is not, yet both must show the same title, author
    // and body. That lets one test function check all rows.
    const QByteArray plain(R"({"messageId": 31, "title": " Printer moved ", "author": " Facilities ", "body": " Now on floor 2. "})");
    const QByteArray linked(R"({"messageId": 31, "title": "Printer moved", "author": "Facilities", "body": "Now on floor 2.", "url": "https://example.org/map", "url_label": "Map"})");
    QTest::newRow("OK") << plain << QStringLiteral("notificationDialogAction-ok");
    QTest::newRow("close icon") << plain << QStringLiteral("notificationDialogClose");
    QTest::newRow("Close beside a link") << linked << QStringLiteral("notificationDialogAction-close");
    // The dialog has the keyboard: Escape does what its close icon does.
    QTest::newRow("Escape") << plain << QString();
}

void TestUserNotifications::closingTheDialogAcknowledges() {
    QFETCH(QByteArray, message);
    QFETCH(QString, closeButton);
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(message.constData());
    QVERIFY(app.start());
    QTRY_COMPARE(postedIds(app.ui), QList<qint64>{31});
    // The last check relies on a catalogue that has content, so its filesets must have arrived
    // before the dialog is opened and closed.
    QTRY_VERIFY(!app.home->filesets().isEmpty());
    // Hidden on purpose: the visibility check after the click then proves that the click brought
    // the window back.
    app.ui.window()->hide();

    app.ui.notifications().click(31);
    QTRY_VERIFY(app.topDialog());
    QVERIFY(app.ui.window()->isVisible());
    QObject* dialog = app.topDialog();
    QCOMPARE(textOf(dialog, QStringLiteral("notificationDialogTitle")), QStringLiteral("Printer moved"));
    QCOMPARE(textOf(dialog, QStringLiteral("notificationDialogAuthor")), QStringLiteral("Facilities"));
    QCOMPARE(textOf(dialog, QStringLiteral("notificationDialogBody")), QStringLiteral("Now on floor 2."));
    QCOMPARE(app.notifications->openNotificationIds(), QList<int>{31});
    QCOMPARE(popupOf(dialog)->property("dim").toBool(), true);
    QCOMPARE(popupOf(dialog)->property("closePolicy").toInt(), 0); // not closed by a press beside it
    // Gives an acknowledgement sent too early the chance to show up before the check.
    QCoreApplication::processEvents();
    QVERIFY(!app.acknowledged(31)); // not before the dialog is closed

    // With a close policy of 0 the popup does not close itself on Escape, so this row passes only
    // if the dialog handles the key. The key goes to the window, as real input would, and reaches
    // the dialog through keyboard focus.
    if (closeButton.isEmpty())
        QTest::keyClick(app.ui.window(), Qt::Key_Escape);
    else
        QVERIFY(app.clickInTopDialog(closeButton));
    // The acknowledgement follows the closing, so once it is recorded the state below can be
    // checked without waiting.
    QTRY_VERIFY(app.acknowledged(31));
    QVERIFY(!app.topDialog());
    QVERIFY(app.pendingIds().isEmpty());
    QVERIFY(app.notifications->openNotificationIds().isEmpty());
    QCOMPARE(openNotificationDialogs(), 0);
    QVERIFY(app.ui.window()->isVisible()); // the catalogue is not empty: the window stays
}

void TestUserNotifications::linkButtonOpensTheLinkAndKeepsTheDialog() {
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(R"({"messageId": 32, "title": "Survey", "author": "HR", "body": "Tell us.", "url": "https://example.org/survey", "url_label": "Open survey"})");
    QVERIFY(app.start());
    QTRY_COMPARE(postedIds(app.ui), QList<qint64>{32});
    app.ui.notifications().click(32);
    QTRY_VERIFY(app.topDialog());
    QCOMPARE(textOf(app.topDialog(), QStringLiteral("notificationDialogAction-openLink")), QStringLiteral("Open survey"));

    QVERIFY(app.clickInTopDialog(QStringLiteral("notificationDialogAction-openLink")));
    // Compares the whole list, so opening the link twice would fail as well.
    QTRY_COMPARE(app.ui.openedUrls().opened, QStringList{QStringLiteral("https://example.org/survey")});
    // Runs whatever the click has queued; a dialog that closed or acknowledged as a side effect
    // would be noticed below.
    QCoreApplication::processEvents();
    QVERIFY(app.topDialog());
    QVERIFY(!app.acknowledged(32));
}

void TestUserNotifications::openDialogIsNotPostedAgain() {
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(R"({"messageId": 33, "title": "A", "author": "IT", "body": "a"})");
    QVERIFY(app.start());
    QTRY_COMPARE(postedIds(app.ui), QList<qint64>{33});
    QTRY_VERIFY(app.settled());
    app.ui.notifications().click(33); // the desktop no longer shows it
    QTRY_VERIFY(app.topDialog());

    // A refresh while the dialog is open posts the new notification only.
    app.notify(R"({"messageId": 34, "title": "B", "author": "IT", "body": "b"})");
    QTRY_COMPARE(postedIds(app.ui), (QList<qint64>{33, 34}));
    QTRY_VERIFY(app.settled());
    // The wait above ends as soon as the list matches. Checking again once the refresh has settled
    // catches a late repost, which would give 33, 34, 33.
    QCOMPARE(postedIds(app.ui), (QList<qint64>{33, 34}));
    // An open dialog does not take its notification off the pending list; only the acknowledgement
    // after closing does.
    QVERIFY(app.pendingIds().contains(33));

    QVERIFY(app.clickInTopDialog(QStringLiteral("notificationDialogAction-ok")));
    QTRY_VERIFY(app.acknowledged(33));
    QCOMPARE(app.pendingIds(), QList<int>{34});
}

void TestUserNotifications::stackedDialogsDarkenOnceAndTheEmptyKioskClosesAfterTheLast() {
    NotificationsUi app(QStringLiteral("empty-catalogue.json"));
    app.notify(R"({"messageId": 41, "title": "First", "author": "IT", "body": "1"})");
    app.notify(R"({"messageId": 42, "title": "Second", "author": "IT", "body": "2"})");
    QVERIFY(app.start());
    QTRY_COMPARE(postedIds(app.ui), (QList<qint64>{41, 42}));
    QVERIFY(app.ui.waitForState());
    app.ui.window()->hide();

    app.ui.notifications().click(41);
    QTRY_VERIFY(app.topDialog());
    // Kept for its identity: it tells when the second dialog is on top, and later that the first
    // one is on top again.
    QObject* first = app.topDialog();
    QVERIFY(app.ui.window()->isVisible());
    app.ui.notifications().click(42);
    // The null check is needed, because a null top dialog would also differ from the first.
    QTRY_VERIFY(app.topDialog() && app.topDialog() != first);
    QObject* second = app.topDialog();
    QCOMPARE(textOf(second, QStringLiteral("notificationDialogTitle")), QStringLiteral("Second"));
    QCOMPARE(openNotificationDialogs(), 2);
    // Only the bottom dialog dims what lies behind it. If both did, the background would get
    // darker with each dialog.
    QCOMPARE(popupOf(first)->property("dim").toBool(), true);
    QCOMPARE(popupOf(second)->property("dim").toBool(), false);

    // The click goes to the top dialog, so 42 is closed and acknowledged before 41 although it was
    // opened later.
    QVERIFY(app.clickInTopDialog(QStringLiteral("notificationDialogAction-ok")));
    QTRY_VERIFY(app.acknowledged(42));
    QCOMPARE(app.topDialog(), first);
    QVERIFY(app.ui.window()->isVisible()); // a dialog is still open

    QVERIFY(app.clickInTopDialog(QStringLiteral("notificationDialogAction-ok")));
    QTRY_VERIFY(app.acknowledged(41));
    QTRY_VERIFY(!app.ui.window()->isVisible()); // opened only for the notifications
    QCOMPARE(openNotificationDialogs(), 0);
}

void TestUserNotifications::clickOnANotificationThatLeftDoesNothing() {
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(R"({"messageId": 51, "title": "A", "author": "IT", "body": "a"})");
    QVERIFY(app.start());
    QTRY_COMPARE(app.pendingIds(), QList<int>{51});
    app.withdraw(51);
    QTRY_VERIFY(app.pendingIds().isEmpty());
    QTRY_VERIFY(app.settled());
    app.ui.window()->hide();

    // Stands for a click that arrives after the notification has gone from the pending list. It
    // must neither bring back the hidden window nor send an acknowledgement.
    app.ui.notifications().click(51);
    QCoreApplication::processEvents();
    QVERIFY(!app.topDialog());
    QVERIFY(!app.ui.window()->isVisible());
    QCOMPARE(app.api->calls(FakeServerApi::Operation::ackUserNotification), 0);
}

void TestUserNotifications::refreshesRequestedMeanwhileFoldIntoOne() {
    NotificationsUi app(QStringLiteral("catalogue.json"));
    QVERIFY(app.start());
    QVERIFY(app.ui.waitForState());
    QTRY_VERIFY(app.settled());
    // Start-up makes requests of its own, so the counts below are relative to this one.
    const qsizetype before = app.requestCount();

    // The daemon takes its time with the first answer.
    app.api->hold(FakeServerApi::Operation::userNotifications);
    app.notifications->startUpdateUserNotifications();
    QVERIFY(app.notifications->updateRunning());
    // No further refresh is noted yet: the first call started one directly, and only calls made
    // while it runs set this flag.
    QVERIFY(!app.notifications->updateRequested());
    for (int i = 0; i < 3; ++i)
        app.notifications->startUpdateUserNotifications();
    QVERIFY(app.notifications->updateRequested());
    // The three calls sent nothing; they only left a note that one more refresh is due.
    QCOMPARE(app.requestCount(), before + 1);

    app.api->release(FakeServerApi::Operation::userNotifications);
    QTRY_VERIFY(app.settled());
    // With n requests before, the held one makes n + 1 and the single follow-up n + 2. Without
    // folding, the three calls would have led to n + 4.
    QCOMPARE(app.requestCount(), before + 2);

    // And the next request after that starts a refresh of its own.
    app.notifications->startUpdateUserNotifications();
    QTRY_VERIFY(app.settled());
    QTRY_COMPARE(app.requestCount(), before + 3);
}

void TestUserNotifications::unreadableNotificationsAreSkipped_data() {
    QTest::addColumn<QByteArray>("message");
    // 64 bits wide, because two rows use ids that do not fit the int used for pending ids.
    QTest::addColumn<qint64>("messageId");
    // The inner text is passed as a string, so it can be broken while the message around it stays
    // valid JSON. The next row uses text that parses, but to an array.
    QTest::newRow("text is no JSON") << QByteArray(R"({"messageId": 61, "jsonMessage": "{not json"})") << qint64(61);
    QTest::newRow("JSON is no object") << QByteArray(R"({"messageId": 61, "jsonMessage": "[\"title\"]"})") << qint64(61);
    QTest::newRow("expires_at is no date") << QByteArray(R"({"messageId": 61, "title": "A", "expires_at": "tomorrow"})") << qint64(61);
    // One above the largest 32-bit int, 2147483647; the next row is one below the smallest,
    // -2147483648. Cut to 32 bits, this id would turn into a different, negative one instead of
    // being skipped.
    QTest::newRow("id above 32 bits") << QByteArray(R"({"messageId": 2147483648, "title": "A"})") << qint64(2147483648);
    QTest::newRow("id below 32 bits") << QByteArray(R"({"messageId": -2147483649, "title": "A"})") << qint64(-2147483649);
}

void TestUserNotifications::unreadableNotificationsAreSkipped() {
    QFETCH(QByteArray, message);
    QFETCH(qint64, messageId);
    LogCapture log;
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(message.constData());
    // A readable notification behind the bad one shows that skipping does not end the refresh.
    app.notify(R"({"messageId": 62, "title": "Fine", "author": "IT", "body": "ok"})");
    QVERIFY(app.start());
    QTRY_COMPARE(postedIds(app.ui), QList<qint64>{62});
    QTRY_VERIFY(app.settled());
    QCOMPARE(app.pendingIds(), QList<int>{62});
    // The log must name the id as the server sent it, so the two oversized ids appear in full.
    QVERIFY(log.contains(QStringLiteral("[Desktop Home Screen] Skipping user notification %1").arg(messageId)));

    // Later refreshes run as before.
    app.notify(R"({"messageId": 63, "title": "Later", "author": "IT", "body": "ok"})");
    QTRY_COMPARE(postedIds(app.ui), (QList<qint64>{62, 63}));
    QTRY_VERIFY(app.settled());
}

void TestUserNotifications::dialogLayout() {
    NotificationsUi app(QStringLiteral("catalogue.json"));
    app.notify(
        R"({"messageId": 71, "title": "Scheduled maintenance of the file servers this weekend, with a title long enough to need a third line", "author": "IT Service Desk", "body": "The file servers are unavailable from Saturday 08:00 to Sunday 18:00. Save your work on the local disk and synchronise it on Monday morning. Thank you for your patience.", "url": "https://example.org/maintenance", "url_label": "Details"})");
    app.notify(R"({"messageId": 72, "title": "Short", "author": "IT", "body": "Fine."})");
    QVERIFY(app.start());
    QTRY_COMPARE(postedIds(app.ui), (QList<qint64>{71, 72}));

    app.ui.notifications().click(71);
    QTRY_VERIFY(app.topDialog());
    auto* dialog = qobject_cast<QQuickItem*>(app.topDialog());
    // Waits for the layout to run, since sizes and positions mean nothing before that.
    QTRY_VERIFY(dialog->height() > 0);
    QCOMPARE(dialog->width(), 470.0);
    auto* title = qobject_cast<QQuickItem*>(NotificationsUi::findIn(dialog, QStringLiteral("notificationDialogTitle")));
    QVERIFY(title);
    QVERIFY(title->property("truncated").toBool()); // two lines at most
    auto* close = qobject_cast<QQuickItem*>(NotificationsUi::findIn(dialog, QStringLiteral("notificationDialogAction-close")));
    auto* link = qobject_cast<QQuickItem*>(NotificationsUi::findIn(dialog, QStringLiteral("notificationDialogAction-openLink")));
    QVERIFY(close && link);
    for (QQuickItem* button : {close, link}) {
        QVERIFY(button->width() >= 115);
        QVERIFY(button->height() >= 38);
    }
    // Close first, the link on the right edge of the dialog's content.
    QVERIFY(close->mapToItem(dialog, QPointF()).x() < link->mapToItem(dialog, QPointF()).x());
    // Maps the link's top right corner into the dialog's coordinates, because its own x is
    // relative to its parent. With a margin of 24 in a width of 470 it must lie at 446.
    QCOMPARE(link->mapToItem(dialog, QPointF(link->width(), 0)).x(), 470.0 - 24);
    app.ui.saveScreenshot(QStringLiteral("notification-dialog"));

    // "OK" alone is centred.
    QVERIFY(app.clickInTopDialog(QStringLiteral("notificationDialogAction-close")));
    // Without this wait the next topDialog() could still return the dialog that is closing.
    QTRY_VERIFY(!app.topDialog());
    app.ui.notifications().click(72);
    QTRY_VERIFY(app.topDialog());
    // Fetched again, as the earlier pointer belongs to the closed dialog.
    dialog = qobject_cast<QQuickItem*>(app.topDialog());
    auto* ok = qobject_cast<QQuickItem*>(NotificationsUi::findIn(dialog, QStringLiteral("notificationDialogAction-ok")));
    QVERIFY(ok);
    QTRY_VERIFY(ok->width() > 0);
    // The button's middle must lie at 235, give or take one pixel for rounding.
    QVERIFY(qAbs(ok->mapToItem(dialog, QPointF(ok->width() / 2, 0)).x() - 470.0 / 2) <= 1);
    app.ui.saveScreenshot(QStringLiteral("notification-dialog-ok"));
}

// Supplies main() and runs the slots. The class is declared in a .cpp file, so the moc output has
// to be included after it or the Q_OBJECT parts would not link.
QTEST_MAIN(TestUserNotifications)
#include "tst_user_notifications.moc"
