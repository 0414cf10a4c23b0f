/*
 * Drives the kiosk's window through one fixed scenario with synthetic mouse and key events and
 * saves a PNG of the settled screens. The steps in run() depend on their order: each starts from
 * the page the previous one left open, and the item count read on the home page is what the
 * category and search steps compare against. Steps find items by objectName, poll conditions
 * through waitFor(), and script the simulator through control(), which blocks until the answer
 * arrives. A missed condition, an unsaved picture or a refused command throws TourFailure and ends
 * the tour there.
 */
#include "tour.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QtQuickTest/quicktest.h>

namespace kiosk::demo {

namespace {

// Filesets and a category of the demo catalogue (tools/orbid-sim/catalogues/demo.json).
constexpr auto kCategory = "Development";
// Has to match kInstalledId's fileset but not the whole catalogue: search() waits for that tile
// and for a changed item count.
constexpr auto kSearchText = "Microsoft";
// Ids are text because they are only joined into objectNames and control commands, as in
// "fileset-3014".
constexpr auto kInstalledId = "3014"; // Microsoft PowerPoint, a plain package
constexpr auto kInstalledTitle = "Microsoft PowerPoint";
constexpr auto kFailingId = "3231"; // Affinity Photo 2, a store app
// Has to match kFailingId's fileset alone, since installToFailure() waits for a count of exactly
// 1.
constexpr auto kFailingSearchText = "Affinity";
constexpr auto kFailingOutcome = "APP_STORE_NOT_ENOUGH_LICENSES";

// Long enough for the page and popup transitions and for icons decoded off the first frame.
constexpr std::chrono::milliseconds kSettleTime{700};

// Depth-first search over the visual tree (childItems), so the QObject owner of a delegate does
// not matter. A hidden item cuts off its whole subtree: if a hidden page and a visible one both
// hold the name, the visible page's item is returned. Among several visible matches the first in
// child order wins.
QQuickItem* findVisible(QQuickItem* item, const QString& objectName) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findVisible(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

// Only keeps a reference, so the window has to outlive the tour. The control socket is opened by
// the first control() call.
Tour::Tour(QQuickWindow& window, const QString& outputDirectory, quint16 controlPort)
    : m_window(window), m_output(outputDirectory), m_controlPort(controlPort) {}

void Tour::run() {
    // mkpath(".") creates the output folder itself with any missing parents, and succeeds when it
    // already exists.
    if (!m_output.mkpath(QStringLiteral(".")))
        throw TourFailure(QStringLiteral("cannot create the folder %1").arg(m_output.absolutePath()));
    showHome();
    selectCategory();
    search();
    openDetails();
    installToSuccess();
    installToFailure();
}

void Tour::showHome() {
    beginStep(QStringLiteral("home"));
    // An empty or "-" count means that no catalogue has been shown yet, so both are ruled out
    // before the count is trusted as a number of items.
    waitFor(QStringLiteral("the catalogue to load"), [this] {
        const QString count = textOf(QStringLiteral("itemsCount"));
        return !count.isEmpty() && count != QLatin1String("-") && find(QStringLiteral("filesetGrid"));
    });
    // Taken while no filter is active. selectCategory() and search() detect filtering by comparing
    // the label with this text, so reading it later would break both waits.
    m_allItemsCount = textOf(QStringLiteral("itemsCount"));
    screenshot(QStringLiteral("home"));
}

void Tour::selectCategory() {
    beginStep(QStringLiteral("category"));
    click(waitForItem(QStringLiteral("category-") + QLatin1String(kCategory)));
    // The wait relies on the category holding fewer filesets than the catalogue; with equal counts
    // it would run into its timeout.
    waitFor(QStringLiteral("the list to show only the category's filesets"), [this] {
        const QString count = textOf(QStringLiteral("itemsCount"));
        return count != m_allItemsCount && count != QLatin1String("-");
    });
    screenshot(QStringLiteral("category"));
}

void Tour::search() {
    beginStep(QStringLiteral("search"));
    click(waitForItem(QStringLiteral("category-All Categories")));
    // The full count has to be back before typing. Otherwise the category's count, which also
    // differs from m_allItemsCount, could pass for a search result in the next wait.
    waitFor(QStringLiteral("every category to be listed again"),
            [this] { return textOf(QStringLiteral("itemsCount")) == m_allItemsCount; });
    replaceSearchText(QLatin1String(kSearchText));
    // Both tests are needed: the tile may already be visible in the unfiltered grid, and the count
    // may change before the wanted tile is there.
    waitFor(QStringLiteral("the search results"), [this] {
        return textOf(QStringLiteral("itemsCount")) != m_allItemsCount
               && find(QStringLiteral("fileset-") + QLatin1String(kInstalledId));
    });
    screenshot(QStringLiteral("search"));
}

void Tour::openDetails() {
    beginStep(QStringLiteral("details"));
    click(waitForItem(QStringLiteral("fileset-") + QLatin1String(kInstalledId)));
    QQuickItem* details = waitForItem(QStringLiteral("filesetDetailsScreen"));
    // The lookups are confined to the details page, because tiles on the home page carry "action-"
    // items too, as installToFailure() shows.
    waitFor(QStringLiteral("the details of %1").arg(QLatin1String(kInstalledTitle)), [this, details] {
        return textOf(QStringLiteral("detailsTitle"), details) == QLatin1String(kInstalledTitle)
               && find(QStringLiteral("action-") + QLatin1String(kInstalledId), details);
    });
    screenshot(QStringLiteral("details"));
}

void Tour::installToSuccess() {
    beginStep(QStringLiteral("install"));
    // The daemon is told to sit on the request, so the tour sets the progress it shows.
    control(QByteArrayLiteral("stall ") + kInstalledId + " on");
    QQuickItem* details = waitForItem(QStringLiteral("filesetDetailsScreen"));
    QQuickItem* actions = waitForItem(QStringLiteral("action-") + QLatin1String(kInstalledId), details);
    // Read before the click, so that the last wait can tell that the button now offers something
    // else.
    const QString installText = textOf(QStringLiteral("actionButton"), actions);
    click(waitForItem(QStringLiteral("filesetActionButton"), actions));

    // The request is acknowledged at once; the daemon then works on it for a while.
    QString requestedMessage;
    // The message is kept for the success wait below, which has to tell a new message from this
    // one. The button is looked up again on each poll, so a rebuilt action item is no problem.
    waitFor(QStringLiteral("the request to be acknowledged"), [&] {
        requestedMessage = textOf(QStringLiteral("snackBarText"));
        QQuickItem* button = find(QStringLiteral("actionButton"), find(QStringLiteral("action-") + QLatin1String(kInstalledId), details));
        return !requestedMessage.isEmpty() && button && !button->property("actionEnabled").toBool();
    });
    screenshot(QStringLiteral("install-requested"));

    control(QByteArrayLiteral("status ") + kInstalledId + " DOWNLOADING");
    control(QByteArrayLiteral("progress ") + kInstalledId + " 0.42");
    // Waits for the bars to appear, not for a value; the settle time in screenshot() lets the 0.42
    // reach the picture.
    waitFor(QStringLiteral("the installation's progress"), [&] {
        return find(QStringLiteral("filesetStatusProgressBar"), details)
               && find(QStringLiteral("actionProgressBar"), details);
    });
    screenshot(QStringLiteral("install-progress"));

    control(QByteArrayLiteral("stall ") + kInstalledId + " off");
    control(QByteArrayLiteral("status ") + kInstalledId + " INSTALLED");
    // The earlier message may still be on screen, so the text has to differ from it as well as
    // name the product. The changed button text shows that the page has taken in the new status
    // too.
    waitFor(QStringLiteral("the installation's success message"), [&] {
        const QString message = textOf(QStringLiteral("snackBarText"));
        return message != requestedMessage && message.contains(QLatin1String(kInstalledTitle))
               && find(QStringLiteral("filesetStatusBox"), details)
               && textOf(QStringLiteral("actionButton"), details) != installText;
    }, std::chrono::seconds(40));
    screenshot(QStringLiteral("install-succeeded"));
}

void Tour::installToFailure() {
    beginStep(QStringLiteral("failure"));
    // Set before the click, as it decides how the next install of this fileset ends. No stall is
    // used here, so the simulator plays the install by itself.
    control(QByteArrayLiteral("outcome ") + kFailingId + ' ' + kFailingOutcome);
    click(waitForItem(QStringLiteral("detailsBackButton")));
    // The search field alone is not enough: the details page must be gone too, or the typing could
    // start during the page transition.
    waitFor(QStringLiteral("the home page"), [this] {
        return !find(QStringLiteral("filesetDetailsScreen")) && find(QStringLiteral("searchField"));
    });
    replaceSearchText(QLatin1String(kFailingSearchText));
    const QString item = QStringLiteral("fileset-") + QLatin1String(kFailingId);
    waitFor(QStringLiteral("the search to find %1").arg(item),
            [&] { return textOf(QStringLiteral("itemsCount")) == QLatin1String("1") && find(item); });

    // A store app offers "Go to App Store" beside "Install": the main half of a split button,
    // which the item makes once it knows the fileset's actions.
    QQuickItem* actions = waitForItem(QStringLiteral("action-") + QLatin1String(kFailingId));
    click(waitForItem(QStringLiteral("splitButtonMain"), actions));
    // find() tests visibility, not opacity, so the dialog is returned while it is still partly
    // transparent.
    QQuickItem* dialog = waitForItem(QStringLiteral("installationFailedModal"));
    // The dialog's popup fades in around it.
    waitFor(QStringLiteral("the failure dialog to open"),
            [dialog] { return dialog->parentItem() && dialog->parentItem()->opacity() == 1.0; });
    screenshot(QStringLiteral("failure-dialog"));

    click(waitForItem(QStringLiteral("installationFailedCancel")));
    waitFor(QStringLiteral("the failure dialog to close"),
            [this] { return !find(QStringLiteral("installationFailedModal")); });
}

// Comes first in each step, because waitFor(), screenshot() and control() put m_step in their
// failure texts; without it a failure would be blamed on the previous step.
void Tour::beginStep(const QString& name) {
    m_step = name;
    QTextStream(stdout) << "demo-tour: " << name << Qt::endl;
}

void Tour::waitFor(const QString& what, const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout) {
    // qWaitFor() runs the condition repeatedly while it processes events, so conditions have to be
    // cheap and repeatable. They are tested before the first wait, so one that already holds costs
    // no time.
    if (!QTest::qWaitFor(condition, int(timeout.count())))
        throw TourFailure(QStringLiteral("step \"%1\": no %2 after %3 s")
                              .arg(m_step, what).arg(timeout.count() / 1000.0));
}

QQuickItem* Tour::find(const QString& objectName, QQuickItem* under) const {
    return findVisible(under ? under : m_window.contentItem(), objectName);
}

QQuickItem* Tour::waitForItem(const QString& objectName, QQuickItem* under) {
    QQuickItem* item = nullptr;
    // The condition stores what it finds, so once waitFor() returns the item is not null. The
    // scene owns it, and the pointer lasts only as long as the scene keeps the item.
    waitFor(QStringLiteral("visible item \"%1\"").arg(objectName),
            [&] { return (item = find(objectName, under)) != nullptr; });
    return item;
}

// A missing or hidden item reads as empty text, just like an empty label, which is why showHome()
// tests for that.
QString Tour::textOf(const QString& objectName, QQuickItem* under) const {
    const QQuickItem* item = find(objectName, under);
    return item ? item->property("text").toString() : QString();
}

void Tour::click(QQuickItem* item) {
    // Views lay out new delegates in their next polish, and move the ones that stay (rows that
    // leave a filtered grid) in the frame after; until then an item's place is stale.
    QQuickTest::qWaitForPolish(&m_window);
    // The spy exists before the frame is requested, so the swap cannot be missed. update() is
    // needed because an unchanged scene draws no frame; after a second without one the click goes
    // ahead anyway.
    QSignalSpy drawn(&m_window, &QQuickWindow::frameSwapped);
    m_window.update();
    drawn.wait(1000);
    // Computed after that frame, when positions are current. An unscaled 100 by 40 item at (200,
    // 300) is clicked at (250, 320). The event goes to the window, so an item lying on top there
    // would receive it instead.
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre);
}

void Tour::replaceSearchText(const QString& text) {
    QQuickItem* field = waitForItem(QStringLiteral("searchField"));
    click(field);
    // Keys go to whichever item has focus, so typing any earlier could be lost or land elsewhere.
    waitFor(QStringLiteral("keyboard focus in the search field"), [field] { return field->hasActiveFocus(); });
    QTest::keyClick(&m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_window, Qt::Key_Backspace);
    // toLatin1() turns characters outside Latin-1 into 0, so search texts have to stay within it.
    for (const QChar character : text) // keyClicks takes widgets only
        QTest::keyClick(&m_window, character.toLatin1());
}

void Tour::screenshot(const QString& name) {
    // The pointer rests in the window's corner, so no hover highlight or tooltip stays in the picture.
    QTest::mouseMove(&m_window, QPoint(1, 1));
    QTest::qWait(int(kSettleTime.count()));
    // The counter is raised first and padded to two digits, giving "01-home.png",
    // "02-category.png" and so on, so the names sort in tour order.
    const QString path = m_output.absoluteFilePath(
        QStringLiteral("%1-%2.png").arg(++m_pictures, 2, 10, QLatin1Char('0')).arg(name));
    if (!m_window.grabWindow().save(path))
        throw TourFailure(QStringLiteral("step \"%1\": cannot write %2").arg(m_step, path));
    QTextStream(stdout) << "demo-tour: screenshot " << path << Qt::endl;
}

void Tour::control(const QByteArray& command) {
    // The connection is kept between commands and opened again if it has dropped.
    if (m_control.state() != QAbstractSocket::ConnectedState) {
        m_control.connectToHost(QStringLiteral("127.0.0.1"), m_controlPort);
        if (!m_control.waitForConnected(5000))
            throw TourFailure(QStringLiteral("step \"%1\": orbid-sim's control port %2: %3")
                                  .arg(m_step).arg(m_controlPort).arg(m_control.errorString()));
    }
    m_control.write(command + '\n');
    // An answer may arrive in pieces, so reading waits for a whole line; the 5 s apply to each
    // piece. These waits do not run the event loop, so the window stands still until the next
    // waitFor().
    while (!m_control.canReadLine()) {
        if (!m_control.waitForReadyRead(5000))
            throw TourFailure(QStringLiteral("step \"%1\": no answer to \"%2\" from orbid-sim")
                                  .arg(m_step, QString::fromUtf8(command)));
    }
    // One line is read for each command, so answers stay paired with their commands.
    const QByteArray answer = m_control.readLine().trimmed();
    if (answer != "ok")
        throw TourFailure(QStringLiteral("step \"%1\": orbid-sim answered \"%2\" to \"%3\"")
                              .arg(m_step, QString::fromUtf8(answer), QString::fromUtf8(command)));
}

} // namespace kiosk::demo
