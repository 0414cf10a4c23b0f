// The rules of the details screen, the actions control, the failure dialogs and the notices, without
// a window: which control a status gets, how descriptions fold, what the dialogs say.
#include "api/desktop/orbid_server_api.h"
#include "screens/desktop_fileset_details/desktop_fileset_details_state.h"
#include "screens/desktop_fileset_details/fileset_details_content.h"
#include "screens/fileset_details/fileset_actions_state.h"
#include "screens/fileset_details/report_fileset_status.h"
#include "widgets/notices/connection_watcher.h"
#include "widgets/notices/locked_device_modal_state.h"

#include <QTest>

using namespace kiosk;

// Qt Test runs each slot once per row of the table that the slot with the same name and the suffix
// _data fills. Most tests build a model through makeModel(), hand it to a free function of the
// screens and compare the result as one joined string, so that a single column covers several
// properties and a failing row shows them together.
class TestDetailsRules : public QObject {
    Q_OBJECT

private slots:
    void actionControlFollowsTheStatus_data();
    void actionControlFollowsTheStatus();

    void progressOfTheRunningRequest_data();
    void progressOfTheRunningRequest();
    void descriptionKinds_data();
    void descriptionKinds();
    void foldedHtmlKeepsTheFirstThousandCharacters();
    void formatHtml_data();
    void formatHtml();
    void onlyFullWebAddressesAreLinks_data();
    void onlyFullWebAddressesAreLinks();

    void statusBoxAndExtraButtons_data();
    void statusBoxAndExtraButtons();
    void informationItemsInOrder_data();
    void informationItemsInOrder();

    void failureMessages_data();
    void failureMessages();

    void connectionNotices_data();
    void connectionNotices();
    void lockedDeviceTexts_data();
    void lockedDeviceTexts();

private:
    // Hands out the status tracker for a fileset id. It is shared by the rows of all tests here,
    // so a row stays independent of earlier ones only by using an id of its own.
    FilesetInstallationStatusAdjuster m_trackers;
    // Counts up across rows and test functions and is not reset, which gives each model an id that
    // no earlier one had.
    qint64 m_nextId = 1;
};

// addColumn() and QFETCH handle their values as metatypes, so the enums used as columns are
// declared here, outside the namespaces.
Q_DECLARE_METATYPE(kiosk::FilesetStatus)
Q_DECLARE_METATYPE(kiosk::FilesetInstallability)
Q_DECLARE_METATYPE(kiosk::ConnectionStatus)

namespace {

// The status and abilities a test fileset is made with.
struct FilesetShape {
    // The tests fill this by position, as in {status, installability, uninstallability, isVpp,
    // storeUrl}, so the order of the members matters. Two neighbours have the same type, and
    // swapping them would still compile. Members left out at the end keep their defaults, which
    // means no progress.
    FilesetStatus status = FilesetStatus::notInstalled;
    FilesetInstallability installability = FilesetInstallability::installable;
    FilesetInstallability uninstallability = FilesetInstallability::notInstalled;
    bool isVpp = false;
    bool storeUrl = false;
    std::optional<double> progress;
};

} // namespace

// A fresh tracker per model, so the model's shared status is exactly the one asked for.
static FilesetModel makeModel(FilesetInstallationStatusAdjuster& trackers, qint64 id, const FilesetShape& shape) {
    FilesetInstallationStatusModel& tracker = trackers.installationStatus(id);
    // Status and progress go into the tracker, not into the fields below; the model gets them
    // through the tracker it is constructed with.
    tracker.updateStatus(shape.status, std::nullopt, shape.progress);
    FilesetModelBase::Fields fields;
    fields.filesetRevisionId = id;
    fields.title = QStringLiteral("Notepad");
    fields.installability = shape.installability;
    fields.uninstallability = shape.uninstallability;
    fields.isVpp = shape.isVpp;
    // Otherwise the address stays unset, which is what the rows without a store address rely on.
    if (shape.storeUrl)
        fields.itunesStoreUrl = QStringLiteral("https://apps.apple.com/app/id1");
    return FilesetModel(fields, tracker, std::nullopt, std::nullopt);
}

void TestDetailsRules::actionControlFollowsTheStatus_data() {
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<FilesetInstallability>("installability");
    QTest::addColumn<FilesetInstallability>("uninstallability");
    QTest::addColumn<bool>("isVpp");
    QTest::addColumn<bool>("storeUrl");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("split");   // showSplitActions: the list (true) or the details page
    QTest::addColumn<QString>("shown"); // kind:text:icon:enabled:secondary:menu entries
    using S = FilesetStatus;
    using I = FilesetInstallability;
    // Takes the values in the order of the columns above. The stream operators check the type of
    // each value against its column only when the test runs, so a new column needs a change here,
    // in the calls and in the QFETCH list.
    const auto row = [](const char* name, S status, I inst, I uninst, bool vpp, bool url, bool connected,
                        bool split, const char* shown) {
        QTest::newRow(name) << status << inst << uninst << vpp << url << connected << split << QString(shown);
    };
    // The expected text has six fields, and the colon at its end is followed by an empty menu:
    // kind button, text Install, icon download, enabled, primary, no entries.
    row("not installed", S::notInstalled, I::installable, I::notInstalled, false, false, true, true,
        "button:Install:download:enabled:primary:");
    // This row and the next differ only in the split flag. With it, Uninstall gets the Reinstall
    // entry and no icon; without it, the trash icon and no menu.
    row("installed, list: split without trash icon", S::installed, I::installed, I::uninstallable, false, false,
        true, true, "button:Uninstall::enabled:secondary:Reinstall");
    row("installed, details: trash icon, no menu", S::installed, I::installed, I::uninstallable, false, false,
        true, false, "button:Uninstall:trash-can:enabled:secondary:");
    // The ability decides here, not the status: the button keeps its text and icon and is only
    // disabled. The same fileset with the link down is enabled, see the later row.
    row("installed but not uninstallable", S::installed, I::installed, I::notUninstallable, false, false, true,
        false, "button:Uninstall:trash-can:disabled:secondary:");
    // A failed uninstallation leaves the fileset installed, so the control is the same as for the
    // installed row in the list.
    row("uninstallation error", S::uninstallationError, I::installed, I::uninstallable, false, false, true, true,
        "button:Uninstall::enabled:secondary:Reinstall");
    // The store entry needs both the VPP flag and an address. Install keeps its download icon
    // beside a menu, unlike Uninstall, which loses its trash icon there.
    row("VPP with store address, not installed", S::notInstalled, I::installable, I::notInstalled, true, true,
        true, true, "button:Install:download:enabled:primary:Go to App Store");
    // For a VPP fileset the menu holds the store entry in place of Reinstall, not both.
    row("VPP installed: no reinstall", S::installed, I::installed, I::uninstallable, true, true, true, true,
        "button:Uninstall::enabled:secondary:Go to App Store");
    // The split flag is on, yet the trash icon is back: with no reinstall for VPP and no address
    // for the store the menu is empty, and the icon gives way only to a menu that has entries.
    row("VPP without store address", S::installed, I::installed, I::uninstallable, true, false, true, true,
        "button:Uninstall:trash-can:enabled:secondary:");
    row("installation error offers reinstall", S::installationError, I::installable, I::notInstalled, false,
        false, true, true, "button:Install:download:enabled:primary:Reinstall");
    // A timeout is a failure in the status box of the details page, but it adds no Reinstall entry
    // here, in contrast to the installation error above and the store failure below.
    row("timeout is no install error", S::timeout, I::installable, I::notInstalled, false, false, true, true,
        "button:Install:download:enabled:primary:");
    row("store failure offers reinstall", S::appStoreNoVppToken, I::installable, I::notInstalled, false, false,
        true, true, "button:Install:download:enabled:primary:Reinstall");
    // Compare with the dependency row further down: both disable the button, but the missing
    // enrolment also makes it secondary while the dependency problem leaves it primary.
    row("needs MDM enrolment", S::notInstalled, I::deviceRequiresMDMEnrolment, I::notInstalled, false, false,
        true, false, "button:Install:download:disabled:secondary:");
    // With connected false the enrolment requirement is not applied: the button is enabled and
    // primary again. The next row shows the same for a fileset that cannot be uninstalled.
    row("needs MDM enrolment, link down: enabled", S::notInstalled, I::deviceRequiresMDMEnrolment,
        I::notInstalled, false, false, false, false, "button:Install:download:enabled:primary:");
    row("not uninstallable, link down: enabled", S::installed, I::installed, I::notUninstallable, false, false,
        false, false, "button:Uninstall:trash-can:enabled:secondary:");
    row("dependency not installable", S::notInstalled, I::dependencyIsNotInstallable, I::notInstalled, false,
        false, true, false, "button:Install:download:disabled:primary:");
    row("requested", S::pendingInstallation, I::installable, I::notInstalled, false, false, true, false,
        "button:Requested::disabled:secondary:");
    // The split flag is on and the fileset could be reinstalled, but a pending request takes the
    // menu away and disables the button.
    row("requested, reinstall of an installed fileset", S::pendingInstallation, I::installed, I::uninstallable,
        false, false, true, true, "button:Requested::disabled:secondary:");
    // Disabled like the requested rows, but primary where those are secondary.
    row("uninstalling", S::pendingUninstallation, I::installed, I::uninstallable, false, false, true, true,
        "button:Uninstalling...::disabled:primary:");
    // The two request-sent statuses give the progress kind instead of a button. The test passes
    // them to the control only, while the model carries a settled status.
    row("install request sent", S::installationRequestSent, I::installable, I::notInstalled, false, false, true,
        true, "progress:Requesting...::disabled:primary:");
    row("uninstall request sent", S::uninstallationRequestSent, I::installed, I::uninstallable, false, false,
        true, true, "progress:Requesting...::disabled:primary:");
    // The kind none still goes through the same joined string: text, icon and menu are empty, and
    // the control counts as disabled and primary.
    row("no status yet", S::uninitialized, I::installable, I::notInstalled, false, false, true, true,
        "none:::disabled:primary:");
}

void TestDetailsRules::actionControlFollowsTheStatus() {
    QFETCH(FilesetStatus, status);
    QFETCH(FilesetInstallability, installability);
    QFETCH(FilesetInstallability, uninstallability);
    QFETCH(bool, isVpp);
    QFETCH(bool, storeUrl);
    QFETCH(bool, connected);
    QFETCH(bool, split);
    QFETCH(QString, shown);

    // The shared status of the control's own statuses is the settled one they replace.
    const FilesetStatus shared = status == FilesetStatus::installationRequestSent  ? FilesetStatus::notInstalled
                               : status == FilesetStatus::uninstallationRequestSent ? FilesetStatus::installed
                                                                                     : status;
    // The model gets the shared status while the control below gets the row's own one. For
    // installationRequestSent the tracker therefore says notInstalled and the control has to show
    // Requesting... from its argument alone.
    const FilesetModel model =
        makeModel(m_trackers, m_nextId++, {shared, installability, uninstallability, isVpp, storeUrl});
    const FilesetActionControl control =
        filesetActionControl(status, model, connected, {.showIcons = true, .showSplitActions = split});

    const QString kind = control.kind == FilesetActionControl::Kind::none       ? "none"
                       : control.kind == FilesetActionControl::Kind::progress ? "progress"
                                                                                : "button";
    QStringList menu;
    for (const SplitButtonModel& entry : control.splitActions)
        menu << entry.text;
    // Joined in the order that the comment on the shown column gives. The menu entries are joined
    // with commas first, so they stay inside the sixth field.
    const QString actual = QStringList{kind, control.model.text, control.model.icon,
                                       control.enabled() ? "enabled" : "disabled",
                                       control.isSecondary ? "secondary" : "primary", menu.join(',')}
                               .join(':');
    QCOMPARE(actual, shown);

    // The download icon is tinted like the label only while the button is enabled.
    if (control.model.icon == QLatin1String("download"))
        QCOMPARE(control.model.iconColor, control.enabled() ? QString("onPrimary") : QString("textDark"));
}

void TestDetailsRules::progressOfTheRunningRequest_data() {
    QTest::addColumn<FilesetStatus>("shared");  // the tracker's status, with the progress below
    QTest::addColumn<double>("progress");       // negative: none reported
    QTest::addColumn<FilesetStatus>("control"); // the status the control shows
    QTest::addColumn<QString>("action");        // text:percent ("" without a bar)
    QTest::addColumn<QString>("box");           // kind:text:percent of the details status box
    using S = FilesetStatus;

    QTest::newRow("installing") << S::pendingInstallation << 0.42 << S::pendingInstallation
                                << "Requested · 42\u00a0%:42" << "progress:42\u00a0%:42";
    QTest::newRow("uninstalling") << S::pendingUninstallation << 0.3 << S::pendingUninstallation
                                  << "Uninstalling · 30\u00a0%:30" << "progress:30\u00a0%:30";
    // The test leaves the progress out for a negative number. The label then falls back to the
    // plain text, the percent after the colon is empty, and the details page shows no box.
    QTest::newRow("no progress: as before") << S::pendingInstallation << -1.0 << S::pendingInstallation
                                            << "Requested:" << "none::";
    // Both ends of the range count as nothing to show: 0.0 here and 1.0 in the next row give the
    // same result as no progress at all.
    QTest::newRow("progress 0: as before") << S::pendingInstallation << 0.0 << S::pendingInstallation
                                           << "Requested:" << "none::";
    QTest::newRow("progress 1: as before") << S::pendingUninstallation << 1.0 << S::pendingUninstallation
                                           << "Uninstalling...:" << "none::";
    // The two displays differ on purpose of the rule: the control follows its own status and shows
    // no percent, while the box follows the tracker and already shows 50.
    QTest::newRow("the control's own request still on its way")
        << S::pendingInstallation << 0.5 << S::installationRequestSent << "Requesting...:" << "progress:50\u00a0%:50";
    // The tracker still holds 1.0 after the installation. Neither the button nor the box may show
    // a percent then, so both expected strings end with an empty value.
    QTest::newRow("installed: the daemon's last progress is not shown")
        << S::installed << 1.0 << S::installed << "Uninstall:" << "installed:Installed:";
}

void TestDetailsRules::progressOfTheRunningRequest() {
    QFETCH(FilesetStatus, shared);
    QFETCH(double, progress);
    QFETCH(FilesetStatus, control);
    QFETCH(QString, action);
    QFETCH(QString, box);

    // Installable and uninstallable at once, so one shape serves the install and the uninstall
    // rows.
    FilesetShape shape{shared, FilesetInstallability::installable, FilesetInstallability::uninstallable};
    // Only a reported progress is set; the -1 of a row must not reach the tracker as a value.
    if (progress >= 0)
        shape.progress = progress;
    const FilesetModel model = makeModel(m_trackers, m_nextId++, shape);

    const FilesetActionControl shown = filesetActionControl(control, model, true, {});
    // No percent gives an empty string rather than 0, so a control without a bar ends in a bare
    // colon, as in Requested: with nothing after it.
    const QString percent = shown.progressPercent ? QString::number(*shown.progressPercent) : QString();
    QCOMPARE(shown.model.text + ":" + percent, action);

    // The box is computed from the model alone. The control's status is not passed in, which is
    // why the two columns can differ within a row.
    const FilesetStatusDisplay display = filesetStatusDisplay(model);
    // A kind not listed here becomes other, which no row expects, so it fails the comparison
    // instead of passing as one of the known kinds.
    const QString kind = display.kind == FilesetStatusDisplay::Kind::progress    ? "progress"
                       : display.kind == FilesetStatusDisplay::Kind::installed ? "installed"
                       : display.kind == FilesetStatusDisplay::Kind::none      ? "none"
                                                                                : "other";
    const QString boxPercent = display.progressPercent ? QString::number(*display.progressPercent) : QString();
    QCOMPARE(kind + ":" + display.text + ":" + boxPercent, box);
}

void TestDetailsRules::descriptionKinds_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("isHtml");
    QTest::addColumn<bool>("isLong");

    // The limit is inclusive: 1000 characters are still short, and the next row is long with one
    // more.
    QTest::newRow("1000 plain characters") << QString(1000, 'a') << false << false;
    QTest::newRow("1001 plain characters") << QString(1001, 'a') << false << true;
    // There is no tag in this text; the reference &amp; alone is enough for it to count as HTML.
    // The lone < in the next row is not.
    QTest::newRow("only a character reference") << QString("Fish &amp; Chips") << true << false;
    QTest::newRow("a lone < is plain text") << QString("1 < 2 and more") << false << false;
    QString markupHeavy;
    // Each round adds 75 characters of markup (13 for the opening up to the quote, 60 of style, 2
    // to close the tag) and 20 visible ones. Twenty rounds make 1500 and 400, so the whole is 1900
    // characters long and yet not long by the rule, because tags do not count.
    for (int i = 0; i < 20; ++i)
        markupHeavy += QStringLiteral("<span style=\"%1\">").arg(QString(60, 'x')) + QString(20, 'v');
    QTest::newRow("400 visible characters in 1500 of markup") << markupHeavy << true << false;
    // The counterpart to the row above: 1001 visible characters are over the limit whatever the
    // tags add.
    QTest::newRow("1001 visible characters in a paragraph") << "<p>" + QString(1001, 'v') + "</p>" << true << true;
    QTest::newRow("empty") << QString() << false << false;
}

void TestDetailsRules::descriptionKinds() {
    QFETCH(QString, description);
    QFETCH(bool, isHtml);
    QFETCH(bool, isLong);

    const DescriptionText text(description);
    QCOMPARE(text.isHtml(), isHtml);
    QCOMPARE(text.isLong(), isLong);
    // Plain text is shown as it is, folded or not (the screen cuts it after six lines).
    if (!isHtml) {
        // Holds for the row with 1001 characters too: that text is long, but its folded view is
        // not shortened here.
        QCOMPARE(text.fullView(), description);
        QCOMPARE(text.foldedView(), description);
    }
}

void TestDetailsRules::foldedHtmlKeepsTheFirstThousandCharacters() {
    const QString description = "<p>" + QString(1200, 'v') + "</p>";
    const DescriptionText text(description);
    QVERIFY(text.isLong());
    // The cut counts the raw description, tags included: its first 1000 characters are the 3 of
    // <p> and 997 letters. The closing tag is lost, and the three dots follow directly before the
    // styling is applied.
    QCOMPARE(text.foldedView(), DescriptionText::styledForRenderer(description.left(1000) + "..."));
    QCOMPARE(text.fullView(), DescriptionText::styledForRenderer(description));
    // The expected values above come from styledForRenderer() itself, so they would match even if
    // it added nothing. The description has no style of its own, so this line shows that the
    // styling is really there.
    QVERIFY(text.fullView().contains("font-size: 16px"));
}

void TestDetailsRules::formatHtml_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("formatted");

    // Only the spelling <br /> with the space is replaced, by &nbsp;. The next row has the two
    // other spellings, which have to come out unchanged.
    QTest::newRow("line break becomes a space") << "<p>a</p><br /><p>b</p>" << "<p>a</p>&nbsp;<p>b</p>";
    QTest::newRow("other breaks stay") << "a<br>b<br/>c" << "a<br>b<br/>c";
    // The declaration goes from its name up to and including the first semicolon, the comma in the
    // list of fonts included. What follows it in the style attribute is kept.
    QTest::newRow("font family dropped, colour kept")
        << "<span style=\"font-family:Arial, sans-serif;color:red;\">x</span>"
        << "<span style=\"color:red;\">x</span>";
    // A greedy match would run from the first font-family to the last semicolon and swallow the
    // text 1 and the tag between them. Each declaration has to be removed on its own, which leaves
    // two empty style attributes.
    QTest::newRow("shortest match per declaration")
        << "<i style=\"font-family:A;\">1</i><b style=\"font-family:B;\">2</b>"
        << "<i style=\"\">1</i><b style=\"\">2</b>";
    // The semicolon comes only after the line break, so there is no match within the line and the
    // text stays whole.
    QTest::newRow("never across a line break") << "font-family:A\n;x" << "font-family:A\n;x";
    QTest::newRow("case-sensitive") << "Font-Family:A;" << "Font-Family:A;";
}

void TestDetailsRules::formatHtml() {
    QFETCH(QString, html);
    QFETCH(QString, formatted);
    // The qualification is needed: inside the class the plain name finds the test slot
    // formatHtml(), which hides the free function.
    QCOMPARE(kiosk::formatHtml(html), formatted);
}

void TestDetailsRules::onlyFullWebAddressesAreLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("isUrl");

    QTest::newRow("https") << "https://intranet.velbrook.com/software?x=1#top" << true;
    // The ending example has seven characters, one more than the pattern takes, so the address is
    // not a link although the row above has the same form with com.
    QTest::newRow("top-level domain over six characters") << "https://intranet.velbrook.example/" << false;
    QTest::newRow("http with www") << "http://www.example.com" << true;
    QTest::newRow("relative path") << "docs/guide.html" << false;
    QTest::newRow("anchor") << "#install" << false;
    QTest::newRow("mail") << "mailto:it@example.com" << false;
    // The host has no dot and so no ending to match. The scheme alone does not make an address a
    // link.
    QTest::newRow("no top-level domain") << "https://localhost/" << false;
    // The scheme is matched with its case, so the same address in lower case would differ in the
    // result.
    QTest::newRow("upper-case scheme") << "HTTPS://example.com" << false;
    QTest::newRow("space inside") << "https://example.com/a b" << false;
    // A pattern that ends in a plain $ would accept this, because $ also matches just before a
    // final line break. The row pins down that the whole string has to match.
    QTest::newRow("trailing line break") << "https://example.com\n" << false;
}

void TestDetailsRules::onlyFullWebAddressesAreLinks() {
    QFETCH(QString, link);
    QFETCH(bool, isUrl);
    // Called on the class without an instance, so the rule is tested apart from any screen state.
    QCOMPARE(DesktopFilesetDetailsState::_isUrl(link), isUrl);
}

void TestDetailsRules::statusBoxAndExtraButtons_data() {
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<FilesetInstallability>("installability");
    QTest::addColumn<FilesetInstallability>("uninstallability");
    QTest::addColumn<bool>("isVpp");
    QTest::addColumn<bool>("storeUrl");
    QTest::addColumn<QString>("box"); // kind:text
    QTest::addColumn<bool>("reinstall");
    QTest::addColumn<bool>("appStore");
    using S = FilesetStatus;
    using I = FilesetInstallability;

    // A lone colon stands for no box: the kind none is written as an empty string and its text is
    // empty.
    QTest::newRow("not installed") << S::notInstalled << I::installable << I::notInstalled << false << false
                                   << ":" << false << false;
    QTest::newRow("installed") << S::installed << I::installed << I::uninstallable << false << false
                               << "installed:Installed" << true << false;
    // The box and the button follow different rules: a timeout is shown as a failure, but unlike
    // the installation error in the next row it offers no reinstall.
    QTest::newRow("timeout: red box, no reinstall")
        << S::timeout << I::installable << I::notInstalled << false << false
        << "failure:Installation timeout expired" << false << false;
    QTest::newRow("installation error") << S::installationError << I::installable << I::notInstalled << false
                                        << false << "failure:Installation failed" << true << false;
    QTest::newRow("store failure") << S::appStoreNotEnoughLicenses << I::installable << I::notInstalled << false
                                   << false << "failure:Not enough licenses." << true << false;
    // The status invalid alone would be a failure. The dependency problem is looked at first and
    // takes both the kind and the text of the box, while the reinstall button stays.
    QTest::newRow("dependency wins over the failure")
        << S::invalid << I::dependencyIsNotInstallable << I::notInstalled << false << false
        << "dependencyProblem:Fileset has an uninstallable dependency" << true << false;
    // Here the problem comes from the other ability, uninstallability, and it replaces the
    // Installed box that the status would give.
    QTest::newRow("dependent still installed") << S::installed << I::installed << I::dependentIsInstalled
                                               << false << false
                                               << "dependencyProblem:Dependent fileset is still installed"
                                               << true << false;
    // The reverse of the timeout row: no box at all, but the reinstall button is there.
    QTest::newRow("uninstallation error: no box, reinstall")
        << S::uninstallationError << I::installed << I::uninstallable << false << false << ":" << true << false;
    // VPP swaps the buttons: no reinstall, and the store button instead. The next row takes the
    // address away and is left with neither, while the box stays the same.
    QTest::newRow("VPP with store address") << S::installed << I::installed << I::uninstallable << true << true
                                            << "installed:Installed" << false << true;
    QTest::newRow("VPP without store address") << S::installed << I::installed << I::uninstallable << true
                                               << false << "installed:Installed" << false << false;
}

void TestDetailsRules::statusBoxAndExtraButtons() {
    QFETCH(FilesetStatus, status);
    QFETCH(FilesetInstallability, installability);
    QFETCH(FilesetInstallability, uninstallability);
    QFETCH(bool, isVpp);
    QFETCH(bool, storeUrl);
    QFETCH(QString, box);
    QFETCH(bool, reinstall);
    QFETCH(bool, appStore);

    const FilesetModel model =
        makeModel(m_trackers, m_nextId++, {status, installability, uninstallability, isVpp, storeUrl});
    const FilesetStatusDisplay display = filesetStatusDisplay(model);
    // Both none and its empty text have to be empty for the rows that expect a lone colon; a text
    // without a kind would fail them.
    const QString kind = display.kind == FilesetStatusDisplay::Kind::none                ? ""
                       : display.kind == FilesetStatusDisplay::Kind::dependencyProblem ? "dependencyProblem"
                       : display.kind == FilesetStatusDisplay::Kind::failure           ? "failure"
                                                                                         : "installed";
    QCOMPARE(kind + ":" + display.text, box);
    // Both answers come from the same model as the box, without the connection or any split flag
    // that the action control takes.
    QCOMPARE(reinstallShown(model), reinstall);
    QCOMPARE(goToAppStoreShown(model), appStore);
}

void TestDetailsRules::informationItemsInOrder_data() {
    QTest::addColumn<QString>("releaseDate"); // ISO, UTC; "" for none
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("items");

    // An item is written as icon:label:value and the items are separated by a bar, always here in
    // the order date, version, size. Noon UTC keeps the day the same in time zones from 12 hours
    // behind to just under 12 hours ahead, which matters because the test converts to local time.
    QTest::newRow("all three") << "2024-05-14T12:00:00Z" << "8.6.2" << "4.5 MB"
                               << "recently-viewed:Updated:14 May 2024|version:Version:8.6.2|package:Size:4.5 MB";
    // Absent values leave no gap: the version becomes the first and only item.
    QTest::newRow("only a version") << "" << "1.0" << "" << "version:Version:1.0";
    // The day is 3, not 03, and the month is the short English name.
    QTest::newRow("day without a leading zero") << "2023-01-03T12:00:00Z" << "" << ""
                                                << "recently-viewed:Updated:3 Jan 2023";
    QTest::newRow("nothing") << "" << "" << "" << "";
}

void TestDetailsRules::informationItemsInOrder() {
    QFETCH(QString, releaseDate);
    QFETCH(QString, version);
    QFETCH(QString, size);
    QFETCH(QString, items);

    // Turns an empty column into an absent value. An empty string passed on as present would be a
    // different input from the one these rows mean.
    const auto optional = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
    std::optional<QDateTime> date;
    // Without a date in the row, date stays empty; parsing the empty string would give a present
    // but invalid date.
    if (!releaseDate.isEmpty())
        date = QDateTime::fromString(releaseDate, Qt::ISODate).toLocalTime();
    FilesetModelBase::Fields fields;
    fields.filesetRevisionId = m_nextId++;
    // The tracker is fetched with the id stored in the fields, so both refer to the same fileset.
    const FilesetDetailsModel details(fields, m_trackers.installationStatus(fields.filesetRevisionId),
                                      optional(version), optional(size), date);
    QStringList actual;
    for (const FilesetInformationItem& item : filesetInformationItems(details))
        actual << item.icon + ":" + item.label + ":" + item.value;
    // With no items the join gives an empty string, which is what the last row expects.
    QCOMPARE(actual.join('|'), items);
}

void TestDetailsRules::failureMessages_data() {
    QTest::addColumn<FilesetStatus>("status");
    QTest::addColumn<FilesetInstallability>("installability");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("note"); // "-" for none
    QTest::addColumn<bool>("retry");
    using S = FilesetStatus;
    using I = FilesetInstallability;
    // Shared by several rows. This and the next text stop short of a full sentence around the
    // fileset's name, which is not part of what the rows compare.
    const QString unable = "We were unable to process your license for";
    const QString joined = "can be downloaded after you join the relevant organization.";

    // This row and the next have the same title. They differ in the description and in whether
    // trying again is offered: missing licences do not allow it, a store error does.
    QTest::newRow("not enough licences") << S::appStoreNotEnoughLicenses << I::installable << unable
                                         << "Not enough licenses. Please contact your admin." << "-" << false;
    QTest::newRow("fatal store error") << S::appStoreFatalError << I::installable << unable
                                       << "Apple Web Service returned an unexpected error. Please try again or "
                                          "contact your admin."
                                       << "-" << true;
    // Read together with the next row: the status is the same, but the dependency problem there
    // replaces the description and turns the retry off.
    QTest::newRow("invalid") << S::invalid << I::installable << unable
                             << "An Unknown error has occurred. Please try again or contact your admin." << "-"
                             << true;
    QTest::newRow("invalid with a dependency problem")
        << S::invalid << I::dependencyIsNotInstallable << unable
        << "Fileset has an uninstallable dependency. Please contact your admin." << "-" << false;
    // Has a title of its own instead of the one about the licence, and allows a retry.
    QTest::newRow("installation error") << S::installationError << I::installable
                                        << "There was a problem while trying to install"
                                        << "Please try again or contact your admin." << "-" << true;
    QTest::newRow("MDM enrolment missing") << S::mdmEnrollmentMissing << I::installable << unable
                                           << "MDM Enrollment is missing. Please contact your admin." << "-"
                                           << false;
    // The three rows about the VPP user share the description and differ in the title; they are
    // the ones with a note, and none of them allows a retry.
    QTest::newRow("no VPP user") << S::appStoreNoVppUser << I::installable << "Organization invite needed"
                                 << joined << "Ask your admin for an invite." << false;
    QTest::newRow("VPP user not associated") << S::appStoreVppUserNotAssociated << I::installable
                                             << "VPP License needed" << joined
                                             << "After joining it will maybe take some time for changes to apply."
                                             << false;
    QTest::newRow("VPP user retired") << S::appStoreVppUserIsRetired << I::installable << "VPP User is retired"
                                      << joined << "Ask your admin for an invite." << false;
}

void TestDetailsRules::failureMessages() {
    QFETCH(FilesetStatus, status);
    QFETCH(FilesetInstallability, installability);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, note);
    QFETCH(bool, retry);

    // Uninstallability is fixed, as the rows vary only the status and the installability.
    const FilesetModel model =
        makeModel(m_trackers, m_nextId++, {status, installability, FilesetInstallability::notInstalled});
    const std::optional<FailureMessage> message = getErrorMessage(model);
    // Ends the test function when there is no message; the lines below would otherwise read
    // through an empty optional.
    QVERIFY(message);
    QCOMPARE(message->title, title);
    QCOMPARE(message->description, description);
    // An absent note is compared as a dash, the same sign the table uses for none.
    QCOMPARE(message->note.value_or("-"), note);
    // Without a note the key has to be missing from the map, not present with an empty value.
    QCOMPARE(message->toVariantMap().contains("note"), note != "-");
    // The retry is decided by a separate function from the same model, so it is checked next to
    // the message to keep the two in step.
    QCOMPARE(isRetryStatus(model), retry);
}

void TestDetailsRules::connectionNotices_data() {
    QTest::addColumn<ConnectionStatus>("status");
    QTest::addColumn<bool>("stateKnown");
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<ConnectionStatus>("bannerStatus");
    QTest::addColumn<bool>("blameClient");
    using C = ConnectionStatus;

    // The only row without a banner: it takes a connection, a known state and an enrolment
    // together.
    QTest::newRow("all up") << C::connected << true << true << false << C::connected << false;
    // Before any controller state is known the banner is already shown, and it blames the server,
    // not the client.
    QTest::newRow("nothing known yet") << C::notConnected << false << false << true << C::notConnected << false;
    QTest::newRow("daemon without server") << C::notConnected << true << true << true << C::notConnected << false;
    // The client is blamed only when the link to the daemon is down and the device is enrolled.
    // The next row has the same status without the enrolment, and there the banner reports
    // notConnected and the server text.
    QTest::newRow("our link down") << C::notConnectedToORBID << true << true << true << C::notConnectedToORBID
                                   << true;
    QTest::newRow("our link down, not enrolled") << C::notConnectedToORBID << true << false << true
                                                 << C::notConnected << false;
    // A working connection is not enough: a device that is not enrolled gets the banner, with
    // notConnected in place of the actual status.
    QTest::newRow("connected but not enrolled") << C::connected << true << false << true << C::notConnected
                                                << false;
}

void TestDetailsRules::connectionNotices() {
    QFETCH(ConnectionStatus, status);
    QFETCH(bool, stateKnown);
    QFETCH(bool, enrolled);
    QFETCH(bool, banner);
    QFETCH(ConnectionStatus, bannerStatus);
    QFETCH(bool, blameClient);

    // Filled by position in the order status, state known, enrolled. The last two are both bool,
    // so swapping them would compile.
    const ConnectionSnapshot snapshot{status, stateKnown, enrolled};
    QCOMPARE(snapshot.bannerShown(), banner);
    QCOMPARE(connectionStatusName(snapshot.bannerStatus()), connectionStatusName(bannerStatus));
    // The text is checked in each row, even where no banner is shown; in the first row it is the
    // one about the server.
    QCOMPARE(snapshot.connectionErrorText(),
             blameClient ? QString("Connection to the client failed. Please contact your admin.")
                         : QString("Connection to the server failed. Please check your internet connection or "
                                   "contact your admin."));
}

void TestDetailsRules::lockedDeviceTexts_data() {
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("footnote");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<QString>("closingText");
    QTest::addColumn<QString>("shownPhone");

    // A locked device uses fixed texts. Message, footnote and phone are set and must not appear,
    // so the shown phone is empty although +1 555 was given.
    QTest::newRow("locked") << false << "ignored" << "ignored" << "+1 555"
                            << "This device is currently locked. Self-service Kiosk is not available."
                            << "Please contact your administrator." << "";
    // With no message from the organization a default takes its place. The closing text has no
    // default in this mode, unlike the locked one, and stays empty.
    QTest::newRow("missing, no answer")
        << true << "" << "" << ""
        << "This device has been reported missing. Self-service Kiosk is not available. Please contact your "
           "administrator."
        << "" << "";
    // The message replaces the whole default text, and the footnote and phone stay empty instead
    // of falling back to something else.
    QTest::newRow("missing, message only") << true << "Call the desk." << "" << "" << "Call the desk." << "" << "";
    QTest::newRow("missing, everything") << true << "Call the desk." << "Thanks." << "+49 40 555"
                                         << "Call the desk." << "Thanks." << "+49 40 555";
}

void TestDetailsRules::lockedDeviceTexts() {
    QFETCH(bool, missing);
    QFETCH(QString, message);
    QFETCH(QString, footnote);
    QFETCH(QString, phone);
    QFETCH(QString, mainText);
    QFETCH(QString, closingText);
    QFETCH(QString, shownPhone);

    LockedDeviceModalState state;
    state.setIsMissing(missing);
    // Filled in the order message, footnote, phone. All three are strings, so a swap would show
    // only in the row that gives each its own value.
    state.setOrganizationInformation({message, footnote, phone});
    // Title and icon depend on the missing flag alone, so they are derived here instead of taking
    // up columns.
    QCOMPARE(state.title(), missing ? QString("Device Missing") : QString("Device Locked"));
    QCOMPARE(state.icon(), missing ? QString("query") : QString("locked"));
    QCOMPARE(state.mainText(), mainText);
    QCOMPARE(state.closingText(), closingText);
    QCOMPARE(state.contactPhone(), shownPhone);
}

// Runs the tests with a QCoreApplication and no GUI, so nothing here may need a window. The
// include below is required because the class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDetailsRules)
#include "tst_details_rules.moc"
