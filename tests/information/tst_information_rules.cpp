// The information screen's rules without a screen: row labels per language, the server connection
// text, the last-connection date format and the company links.
#include "gen_l10n/app_localizations.h"
#include "screens/desktop_information/desktop_information_state.h"

#include <QTest>
#include <QTimeZone>

using namespace kiosk;

// Checks four small functions behind the information screen without a window or a daemon. Each
// test is a QtTest pair: the `_data` slot fills a table of named rows, and the slot of the same
// name runs once per row and fetches its columns by name. Nothing is carried from one row to the
// next, so a row can be run alone.
class TestInformationRules : public QObject {
    Q_OBJECT

private slots:
    void informationLabel_data();
    void informationLabel();
    void serverConnection_data();
    void serverConnection();
    void lastConnectedFormat_data();
    void lastConnectedFormat();
    void linkUri_data();
    void linkUri();
};

void TestInformationRules::informationLabel_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");

    // The literals are stored as QString, the type the columns were declared with; QtTest stops
    // the run if a fetch names another type than its column.
    QTest::newRow("en name") << "en" << "device_name" << "Name";
    QTest::newRow("en address") << "en" << "address" << "Address";
    QTest::newRow("en version") << "en" << "version" << "Client Version";
    QTest::newRow("en platform") << "en" << "platform" << "Platform";
    QTest::newRow("en model") << "en" << "model_version" << "Model Version";
    QTest::newRow("en tickle") << "en" << "tickle_interval" << "Tickle Interval";
    QTest::newRow("en file check") << "en" << "file_check_interval" << "File Check Interval";
    QTest::newRow("en server") << "en" << "velbrook_server" << "Velbrook Server";
    QTest::newRow("en ssl") << "en" << "ssl" << "SSL";
    QTest::newRow("en status") << "en" << "status" << "Status";
    QTest::newRow("en connection") << "en" << "server_connection" << "Server Connection";
    QTest::newRow("en last") << "en" << "last_connected" << "Last Successful Connection";
    QTest::newRow("de address") << "de" << "address" << "Adresse";
    QTest::newRow("fr address") << "fr" << "address" << "Adresse";
    // The German texts are expected to keep these labels in English, so translating them breaks
    // these rows.
    QTest::newRow("de keeps model version") << "de" << "model_version" << "Model Version";
    QTest::newRow("de keeps tickle interval") << "de" << "tickle_interval" << "Tickle Interval";
    QTest::newRow("de ssl") << "de" << "ssl" << "SSL";
    // A key without a label comes back unchanged in either language, so a new row shows its raw
    // key rather than a blank.
    QTest::newRow("unknown key") << "en" << "serial_number" << "serial_number";
    QTest::newRow("unknown key de") << "de" << "colour" << "colour";
}

void TestInformationRules::informationLabel() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, label);
    const Translate& texts = lookupTranslate(LocaleTag::fromName(locale));
    QCOMPARE(DesktopInformationState::getInformationLabel(key, texts), label);
}

void TestInformationRules::serverConnection_data() {
    QTest::addColumn<bool>("connectedToServer");
    QTest::addColumn<bool>("updatesFound");
    QTest::addColumn<QString>("text");

    QTest::newRow("updates") << true << true << "Connected (updates found)";
    QTest::newRow("no updates") << true << false << "Connected (no updates)";
    QTest::newRow("not connected") << false << false << "Not connected";
    // The connection decides first: updatesFound counts only while connected, so false with true
    // gives the same text as false with false.
    QTest::newRow("updates without a connection") << false << true << "Not connected";
}

void TestInformationRules::serverConnection() {
    QFETCH(bool, connectedToServer);
    QFETCH(bool, updatesFound);
    QFETCH(QString, text);
    // The two flags set here are all the text may depend on; the rest of the model keeps its
    // defaults.
    DesktopInformationModel model;
    model.connectedToServer = connectedToServer;
    model.updatesFound = updatesFound;
    QCOMPARE(DesktopInformationState::_getServerConnection(model), text);
}

void TestInformationRules::lastConnectedFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");

    // Built without a time zone, so these are local times and the expected text shows the same
    // clock time on every machine.
    const QDateTime june(QDate(2024, 6, 10), QTime(6, 13, 20));
    const QDateTime march(QDate(2025, 3, 2), QTime(17, 5, 9));
    QTest::newRow("en") << "en" << june << "Jun 10, 2024 06:13:20";
    QTest::newRow("de") << "de" << june << "10. Juni 2024 06:13:20";
    QTest::newRow("fr") << "fr" << june << "10 juin 2024 06:13:20";
    // 17:05:09 pins the 24-hour clock in English too, and 2 March a day without a leading zero.
    QTest::newRow("en afternoon, one-digit day") << "en" << march << "Mar 2, 2025 17:05:09";
    QTest::newRow("de abbreviated month") << "de" << march << "2. März 2025 17:05:09";
    QTest::newRow("fr abbreviated month") << "fr" << march << "2 mars 2025 17:05:09";
}

void TestInformationRules::lastConnectedFormat() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(formatLastConnected(moment, locale), text);
}

void TestInformationRules::linkUri_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("uri");

    // The link type travels as an int, which needs no metatype declaration, and is cast back in
    // the test.
    QTest::newRow("phone") << int(LinkType::tel) << "+494012345" << "tel:+494012345";
    // Blanks become %20 while the leading plus stays as it is.
    QTest::newRow("phone with blanks") << int(LinkType::tel) << "+49 40 123456" << "tel:+49%2040%20123456";
    QTest::newRow("mail") << int(LinkType::mail) << "help@example.com" << "mailto:help@example.com";
}

void TestInformationRules::linkUri() {
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, uri);
    // The qualifier is needed: inside the class the plain name finds this test slot, which hides
    // the function of the namespace.
    QCOMPARE(kiosk::linkUri(LinkType(type), value), uri);
}

QTEST_GUILESS_MAIN(TestInformationRules)
#include "tst_information_rules.moc"
