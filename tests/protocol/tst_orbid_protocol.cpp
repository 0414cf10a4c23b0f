#include "models/utils/json_record_reader.h"
#include "api/desktop/orbid_protocol.h"

#include <QtTest>

using namespace kiosk;

// Declared ahead of the test data: moc misreads braces inside raw string literals.
class TestOrbidProtocol : public QObject {
    Q_OBJECT

private slots:
    void verificationRequestIsWrittenExactly();
    // Qt Test calls the slot ending in _data first, to fill a table, and then the slot of the same
    // name without that ending once for each row. The two names must therefore change together.
    void requestBodiesAreWrittenInKeyOrder_data();
    void requestBodiesAreWrittenInKeyOrder();
    void filesetRequestsEchoTheReceivedRecord_data();
    void filesetRequestsEchoTheReceivedRecord();
    void envelopeDecoding();
    void decodingFailuresNameTheKey_data();
    void decodingFailuresNameTheKey();
    void filesetDefaults();
    void categoriesProfilesAndState();
    void trackingState_data();
    void trackingState();
    void firstOfDuplicateKeysWins();
    void everyKeyIsRead();
    void keyOrderUnknownAndLaterKeys_data();
    void keyOrderUnknownAndLaterKeys();
    void recordKeysMatchOnlyTheirOwn_data();
    void recordKeysMatchOnlyTheirOwn();
    void controllerStateLogFormLeavesSecretsOut();
    void enumTexts_data();
    void enumTexts();
    void enumMapsRoundTrip();
    void mapHelpers();
};

namespace {

// Parses text in a parser of the test's own; the object lives until the next call.
simdjson::dom::object parseObject(const QByteArray& text) {
    // A dom object is only a view into its parser's buffers, so the parser has to outlive this
    // function. With a plain local the returned object would dangle.
    static simdjson::dom::parser parser;
    simdjson::dom::object object;
    // A typing mistake in a test text ends the whole run here, so it can't pass for one of the
    // decoding failures the tests expect.
    if (parser.parse(text.constData(), size_t(text.size())).get(object) != simdjson::SUCCESS)
        qFatal("test input is not a JSON object: %s", text.constData());
    return object;
}

// Some tests hold one record while decoding another, which overwrites the shared parser's buffers.
// They rely on a record keeping its own copy of what it read.
template <typename Record> Record decode(const QByteArray& text) {
    return Record::fromJson(parseObject(text));
}

// Serves records that write themselves into a writer handed to them. Whole messages are written
// through MsgWrapper::toJsonText instead.
template <typename Record> QByteArray encode(const Record& record) {
    JsonTextWriter out;
    record.toJson(out);
    return out.text();
}

// The decoding failure's message, or "" when text decodes.
template <typename Record> QString decodeFailure(const QByteArray& text) {
    // Only the decoder's own exception is turned into text. Any other exception leaves this
    // function and fails the test as unexpected.
    try {
        decode<Record>(text);
    } catch (const JsonDecodeException& error) {
        return error.message();
    }
    // A null QString counts as empty, and an empty result is how the caller recognises that
    // decoding succeeded.
    return QString();
}

// Builds the text expected for an outgoing message: the type, then eight bodies of which the one
// named bodyKey gets body and the others get null. A bodyKey outside the list leaves all eight
// null, so it must be spelled as on the wire.
QByteArray envelope(const QByteArray& type, const QByteArray& bodyKey, const QByteArray& body) {
    QByteArray text = "{\"msgType\":\"" + type + '"';
    // The order of this list is the order in which the writer puts the bodies. As the results are
    // compared as bytes, a body added to the writer needs its key here at the same place.
    for (const char* key : {"controllerState", "installReq", "uninstallReq", "reinstallReq", "security",
                            "getUserNotificationsReq", "ackUserNotificationReq", "clientStatusReq"})
        text += ",\"" + QByteArray(key) + "\":" + (bodyKey == key ? body : QByteArray("null"));
    return text + '}';
}

// Holds all 12 keys of a kiosk info in wire order. The non-ASCII letter, the escaped line break
// and quotes and the plain slash in "</p>" are there to be written back unchanged, so the writer
// must neither escape more nor less than this. The constants below are joined from this one when
// the program starts, in order of definition, so a piece must stay above the text that uses it.
const QByteArray kKioskInfo =
    R"({"categoryId":3,"title":"Zoë Writer","iconData":"iVBORw0KGgo=","description":)"
    "\"Line\\nbreak \\\"quoted\\\" </p>\","
    R"("rating":2.5,"itunesStoreUrl":null,"filesetType":"TypeAppStoreMacApp","mdmIconId":null,"publisher":"Velbrook",)"
    R"("releaseDate":"2024-01-02T03:04:05Z","version":"1.2","size":{"value":1024,"displayValue":"1 KB"}})";

// A fileset with all 23 keys in wire order, as the kiosk writes it back.
const QByteArray kFileset =
    R"({"filesetId":10,"filesetRevisionId":42,"status":"INSTALLED","statusTime":1700000000,"progress":0.0,)"
    R"("version":3,"downloadCount":5,"package":true,"update":false,"isVpp":true,"kioskInfo":)" +
    kKioskInfo +
    R"(,"errorMessage":null,"packageUninstallable":false,"installability":"Installable",)"
    R"("uninstallability":"NotUninstallable","reinstallability":"VPPNotReinstallable","rebootMode":"Soft",)"
    R"("dependencies":[{"filesetRevisionId":7,"version":2,"filesetId":null}],"dependentFilesetInstalled":null,)"
    R"("licenseAssignment":"kAssignLicenseToDevice","rebootDeadlineDate":null,"triggerAssociationId":99,"distance":0})";

// kFileset with a value under every key, in the nested records too.
const QByteArray kFullFileset =
    QByteArray(kFileset)
        .replace(R"("itunesStoreUrl":null)", R"("itunesStoreUrl":"https://apps.example.com/1")")
        .replace(R"("mdmIconId":null)", R"("mdmIconId":8)")
        .replace(R"("errorMessage":null)", R"("errorMessage":"Exit 1")")
        .replace(R"("filesetId":null)", R"("filesetId":6)")
        .replace(R"("dependentFilesetInstalled":null)", R"("dependentFilesetInstalled":true)")
        .replace(R"("rebootDeadlineDate":null)", R"("rebootDeadlineDate":1700000600)");

// Used for both inventorySettings and mdmSettings, which share these seven keys.
const QByteArray kServerData =
    R"({"host":"mgmt.example","serverSslPort":443,"sharedSecret":"s1","enableServer":true,"uuid":"u-1",)"
    R"("userData":"d","machineId":"m-1"})";

// A controller state with a value under every key, in wire order.
const QByteArray kFullState =
    R"({"fileset":[)" + kFullFileset +
    R"(],"shouldReboot":true,"statusText":"Idle","progress":0.25,"message":"Hello","messageDetail":"More",)"
    R"("categoryResponse":{"categories":[{"id":1,"parentId":0,"name":"Office","iconData":"iVBORw0KGgo=",)"
    R"("description":"Writing"}]},"itunesVppUrl":"https://vpp.example.com","allowUserDataCollection":false,)"
    R"("profiles":[{"profileId":"com.example.wifi","fsId":42,"version":2,"reinstall":true,)"
    R"("forceReinstallCount":1}],"connected":true,"inventorySettings":)" +
    kServerData + R"(,"mdmSettings":)" + kServerData +
    R"(,"vppOrganizationName":"Example Corp","ignoreProfilesInfo":false,"lockedStatus":true,"enrolled":true,)"
    R"("softRebootDeadline":1700000700,"forcedRebootDeadline":1700000800,"deviceId":"SIM-1",)"
    R"("trackingState":"Tracked"})";

// An envelope with every body the kiosk decodes.
const QByteArray kFullEnvelope =
    R"({"msgType":"controllerState","controllerState":)" + kFullState + R"(,"uninstallReq":{"filesets":[)" +
    kFullFileset +
    R"(]},"installReq":{"filesets":[]},"reinstallReq":{"filesets":[]},)"
    R"("security":{"certificate":"C","privateKey":"K"},"getUserNotificationsResp":{"requestId":4,)"
    R"("notifications":[{"messageId":9,"jsonMessage":"{}"}]},"newUserNotifications":{"x":1},)"
    R"("clientStatusResp":{"requestId":7,"clientStatusJson":"{\"clientName\":\"mac-17\"}"}})";

// Ways to change the shape of a JSON text without changing the record it stands for. They rest on
// three rules of the decoder: key order doesn't matter, unknown keys are skipped, and the first of
// several equal keys counts.
enum class KeyVariant { reversed, lookAlikesBetween, laterDuplicates };

// The JSON text of value with the keys of every object in it rewritten as variant says. Added keys
// hold a list, which no key of the records accepts.
QByteArray rewritten(simdjson::dom::element value, KeyVariant variant) {
    // Lists keep the order of their items in every variant, since that order is part of the data.
    // Only the objects inside them are rewritten.
    if (simdjson::dom::array array; value.get(array) == simdjson::SUCCESS) {
        QByteArrayList items;
        for (simdjson::dom::element item : array)
            items.append(rewritten(item, variant));
        return '[' + items.join(',') + ']';
    }
    simdjson::dom::object object;
    // Whatever is neither a list nor an object is copied as it stands. That includes texts which
    // themselves contain JSON, such as clientStatusJson: the keys within them are not rewritten.
    if (value.get(object) != simdjson::SUCCESS)
        return QByteArray::fromStdString(simdjson::minify(value));
    QByteArrayList fields;
    for (const simdjson::dom::key_value_pair field : object) {
        // The parser hands over the key without its quotes and escapes, and it is put back between
        // quotes as is. This works for keys that need no escaping, which holds for the texts used
        // here.
        const QByteArray name(field.key.data(), qsizetype(field.key.size()));
        const QByteArray text = '"' + name + "\":" + rewritten(field.value, variant);
        switch (variant) {
        case KeyVariant::reversed:
            // Putting each field in front of the earlier ones reverses them: {"a":1,"b":2} becomes
            // {"b":2,"a":1}.
            fields.prepend(text);
            break;
        case KeyVariant::lookAlikesBetween: {
            // Same length, same first, middle and last character: only the full key tells them apart.
            // In keys of three characters or fewer every character is sampled: they have no look-alike.
            if (name.size() > 3) {
                // For "filesetId" the look-alike is "f#lesetId": nine characters again, with the
                // same f, s and d at the start, middle and end. It goes before the real key, so if
                // it were mistaken for that key it would be the first copy and win.
                QByteArray lookAlike = name;
                lookAlike[1] = '#';
                fields << '"' + lookAlike + "\":[]";
            }
            fields << text;
            break;
        }
        case KeyVariant::laterDuplicates:
            // The copy comes after the real field, so the record stays the same only if the first
            // copy is kept and the later one ignored.
            fields << text << '"' + name + "\":[]";
            break;
        }
    }
    return '{' + fields.join(',') + '}';
}

// The parser can be local here, unlike in parseObject, because the complete text is built before
// it goes out of scope. A text that doesn't parse makes value() throw.
QByteArray rewritten(const QByteArray& text, KeyVariant variant) {
    simdjson::dom::parser parser;
    return rewritten(parser.parse(text.constData(), size_t(text.size())).value(), variant);
}

} // namespace

// A request without a body still lists every body key, with null for each. The expected text is
// written out in full instead of coming from envelope(), so it also checks the key order that
// helper assumes.
void TestOrbidProtocol::verificationRequestIsWrittenExactly() {
    MsgWrapper message;
    message.msgType = MsgType::verifyReq;
    QCOMPARE(
        message.toJsonText(),
        QByteArray(R"({"msgType":"verifyReq","controllerState":null,"installReq":null,"uninstallReq":null,)"
                   R"("reinstallReq":null,"security":null,"getUserNotificationsReq":null,)"
                   R"("ackUserNotificationReq":null,"clientStatusReq":null})"));
}

// The messages are already encoded while the table is being filled, so the test itself has only
// two texts to compare.
void TestOrbidProtocol::requestBodiesAreWrittenInKeyOrder_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    MsgWrapper notifications;
    notifications.msgType = MsgType::getUserNotificationsReq;
    notifications.getUserNotificationsReq = GetUserNotificationsRequest{5, QStringLiteral("anna")};
    QTest::newRow("getUserNotificationsReq") << notifications.toJsonText()
                                             << envelope("getUserNotificationsReq", "getUserNotificationsReq",
                                                         R"({"requestId":5,"username":"anna"})");
    MsgWrapper ack;
    ack.msgType = MsgType::ackUserNotificationReq;
    // The field order differs from the notifications request above: here the user name comes first
    // and the number second, both in the initialiser and on the wire.
    ack.ackUserNotificationReq = AckUserNotificationRequest{QStringLiteral("anna"), 12};
    QTest::newRow("ackUserNotificationReq") << ack.toJsonText()
                                            << envelope("ackUserNotificationReq", "ackUserNotificationReq",
                                                        R"({"username":"anna","messageId":12})");
    MsgWrapper status;
    status.msgType = MsgType::clientStatusReq;
    status.clientStatusReq = ClientStatusRequest{3};
    QTest::newRow("clientStatusReq") << status.toJsonText()
                                     << envelope("clientStatusReq", "clientStatusReq", R"({"requestId":3})");
}
void TestOrbidProtocol::requestBodiesAreWrittenInKeyOrder() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

// The kiosk sends a fileset back within its requests, so what it writes must match what it
// received. For a complete record the two texts are the same. The last row shows how a record that
// breaks the type rules is brought into the standard form.
void TestOrbidProtocol::filesetRequestsEchoTheReceivedRecord_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("install, complete record") << QByteArray("installReq") << kFileset << kFileset;
    QTest::newRow("uninstall, complete record") << QByteArray("uninstallReq") << kFileset << kFileset;
    QTest::newRow("reinstall, complete record") << QByteArray("reinstallReq") << kFileset << kFileset;

    // Builds a fileset with missing keys, enum texts outside their maps, a whole number where a
    // fraction belongs and a number sent as text. The replaced pieces must match kFileset to the
    // letter, since replace() changes nothing when it finds no match.
    QByteArray sparse = kFileset;
    sparse.replace(R"("status":"INSTALLED",)", "")
        .replace(R"("progress":0.0)", R"("progress":5)")
        .replace(R"("rebootMode":"Soft")", R"("rebootMode":"Sometimes")")
        .replace(R"("licenseAssignment":"kAssignLicenseToDevice")", R"("licenseAssignment":"kSomebody")")
        .replace(R"("filesetType":"TypeAppStoreMacApp")", R"("filesetType":"TypeNew")")
        .replace(R"("value":1024)", R"("value":"2048")")
        .replace(R"("installability":"Installable",)", "");
    // The same record as it should be written: a missing status becomes INVALID, progress 5
    // becomes 5.0, and the text "2048" becomes the number 2048. Unknown enum texts don't share one
    // rule: rebootMode turns into null, while licenseAssignment and filesetType fall back to a
    // fixed value. The missing installability is written as null, not left out.
    QByteArray normalised = kFileset;
    normalised.replace(R"("status":"INSTALLED")", R"("status":"INVALID")")
        .replace(R"("progress":0.0)", R"("progress":5.0)")
        .replace(R"("rebootMode":"Soft")", R"("rebootMode":null)")
        .replace(R"("licenseAssignment":"kAssignLicenseToDevice")",
                 R"("licenseAssignment":"kAssignLicenseToUser")")
        .replace(R"("filesetType":"TypeAppStoreMacApp")", R"("filesetType":"TypeNormalFileset")")
        .replace(R"("value":1024)", R"("value":2048)")
        .replace(R"("installability":"Installable")", R"("installability":null)");
    QTest::newRow("install, values outside the type rules")
        << QByteArray("installReq") << sparse << normalised;
}
// Follows a fileset the way it travels: received in a controller state, copied into a request, and
// written out again.
void TestOrbidProtocol::filesetRequestsEchoTheReceivedRecord() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, written);
    const QByteArray state =
        R"({"msgType":"controllerState","controllerState":{"fileset":[)" + received + "]}}";
    const MsgWrapper incoming = decode<MsgWrapper>(state);
    QVERIFY(incoming.controllerState);
    QCOMPARE(incoming.controllerState->fileset.size(), 1);

    MsgWrapper request;
    // The row's type text chooses the request that is filled below. Everything other than install
    // and uninstall ends in the reinstall branch, so the rows may use only these three types.
    request.msgType = msgTypeFromString(std::string_view(type.constData(), size_t(type.size())));
    const QList<KioskFileset> filesets{incoming.controllerState->fileset.first()};
    if (request.msgType == MsgType::installReq)
        request.installReq = InstallRequest{filesets};
    else if (request.msgType == MsgType::uninstallReq)
        request.uninstallReq = UninstallRequest{filesets};
    else
        request.reinstallReq = ReinstallRequest{filesets};
    const QByteArray text = request.toJsonText();
    // The type is passed twice because for these requests the body's key is spelled like the
    // message type.
    QCOMPARE(text, envelope(type, type, R"({"filesets":[)" + written + "]}"));

    // Counting the keys notices one that was added to or dropped from the writer and the expected
    // text alike: 9 are msgType and the eight bodies, 23 belong to the fileset, 12 to its kiosk
    // info. Nothing else may be parsed until the last count, as these objects look into the shared
    // parser.
    const simdjson::dom::object written9 = parseObject(text);
    QCOMPARE(written9.size(), size_t(9));
    const simdjson::dom::object fileset = written9[type.constData()]["filesets"].at(0).get_object().value();
    QCOMPARE(fileset.size(), size_t(23));
    QCOMPARE(fileset["kioskInfo"].get_object().value().size(), size_t(12));
}

void TestOrbidProtocol::envelopeDecoding() {
    // An unknown type is no failure but is read as controllerState, which is also the type of a
    // fresh MsgWrapper. With no body present, the two are equal.
    const MsgWrapper unknown = decode<MsgWrapper>(R"({"msgType":"somethingNew"})");
    QCOMPARE(unknown.msgType, MsgType::controllerState);
    QCOMPARE(unknown, MsgWrapper());

    // The client status arrives as a text that contains a JSON document of its own. Decoding
    // parses that inner document too, so its values can be looked up by key.
    const MsgWrapper status =
        decode<MsgWrapper>(R"({"msgType":"clientStatusResp","clientStatusResp":{"requestId":7,)"
                           R"("clientStatusJson":"{\"clientName\":\"mac-17\",\"agentVersion\":\"5.1\"}"}})");
    QCOMPARE(status.msgType, MsgType::clientStatusResp);
    QVERIFY(status.clientStatusResp);
    QCOMPARE(status.clientStatusResp->requestId, 7);
    QCOMPARE(status.clientStatusResp->clientStatus.value(QStringLiteral("clientName")).toString(),
             QStringLiteral("mac-17"));

    // An empty body is still a body: it decodes to a response with default values. A missing
    // requestId is accepted here, whereas a client status response without one is a failure.
    const MsgWrapper notifications =
        decode<MsgWrapper>(R"({"msgType":"getUserNotificationsResp","getUserNotificationsResp":{}})");
    QCOMPARE(notifications.getUserNotificationsResp, GetUserNotificationsResponse());

    const MsgWrapper listed = decode<MsgWrapper>(
        R"({"msgType":"getUserNotificationsResp","getUserNotificationsResp":{"requestId":4,"notifications":)"
        R"([{"messageId":9,"jsonMessage":"{}"},{}]}})");
    // The initialiser names the list first and the request number last, the reverse of the JSON.
    // The empty second notification becomes number 0 with a null text.
    QCOMPARE(listed.getUserNotificationsResp,
             (GetUserNotificationsResponse{{{9, QStringLiteral("{}")}, {0, QString()}}, 4}));

    // Every body present is decoded, whatever the type says; null bodies are absent.
    const MsgWrapper mixed = decode<MsgWrapper>(
        R"({"msgType":"newUserNotifications","newUserNotifications":{"x":1},"controllerState":null,)"
        R"("security":{"certificate":"C","privateKey":"K"}})");
    QCOMPARE(mixed.msgType, MsgType::newUserNotifications);
    QVERIFY(!mixed.controllerState);
    QCOMPARE(mixed.security, (Security{QStringLiteral("C"), QStringLiteral("K")}));
}

// A failure message starts with the record and key at fault, followed by the reason. The record is
// the innermost one, not the path from the envelope: a bad size deep within a fileset is reported
// as KioskInfoSize.value.
void TestOrbidProtocol::decodingFailuresNameTheKey_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expectedMessage");
    QTest::newRow("no msgType") << QByteArray(R"({"security":{}})")
                                << QStringLiteral("MsgWrapper.msgType: required text is missing");
    QTest::newRow("msgType a number")
        << QByteArray(R"({"msgType":3})")
        << QStringLiteral("MsgWrapper.msgType: expected a text, found an integer");
    QTest::newRow("newUserNotifications a list")
        << QByteArray(R"({"msgType":"newUserNotifications","newUserNotifications":[]})")
        << QStringLiteral("MsgWrapper.newUserNotifications: expected an object, found a list");
    QTest::newRow("body not an object")
        << QByteArray(R"({"msgType":"security","security":"pem"})")
        << QStringLiteral("MsgWrapper.security: expected an object, found a text");
    QTest::newRow("clientStatusJson an array")
        << QByteArray(
               R"({"msgType":"clientStatusResp","clientStatusResp":{"requestId":1,"clientStatusJson":"[1]"}})")
        << QStringLiteral("ClientStatusResponse.clientStatusJson: the document is not a JSON object");
    // An empty expected message means that any message will do. The test then asks only that
    // decoding fails.
    QTest::newRow("clientStatusJson not JSON")
        << QByteArray(
               R"({"msgType":"clientStatusResp","clientStatusResp":{"requestId":1,"clientStatusJson":"{"}})")
        << QString();
    QTest::newRow("clientStatusResp without requestId")
        << QByteArray(R"({"msgType":"clientStatusResp","clientStatusResp":{"clientStatusJson":"{}"}})")
        << QStringLiteral("ClientStatusResponse.requestId: required integer is missing");
    // Of a fileset's keys kioskInfo can't be left out, while the identifiers and the status have
    // defaults, as filesetDefaults shows.
    QTest::newRow("fileset without kioskInfo")
        << QByteArray(
               R"({"msgType":"controllerState","controllerState":{"fileset":[{"filesetRevisionId":1}]}})")
        << QStringLiteral("KioskFileset.kioskInfo: required object is missing");
    // The size may come as a text, but all of it must be a number. "12kB" is refused and not cut
    // down to 12.
    QTest::newRow("size value with letters")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[{"kioskInfo":)"
                      R"({"size":{"value":"12kB"}}}]}})")
        << QStringLiteral("KioskInfoSize.value: \"12kB\" is not an integer");
    QTest::newRow("integer with a fraction")
        << QByteArray(
               R"({"msgType":"controllerState","controllerState":{"fileset":[{"filesetRevisionId":1.5,)"
               R"("kioskInfo":{}}]}})")
        << QStringLiteral(
               "KioskFileset.filesetRevisionId: expected an integer, found a floating-point number");
    QTest::newRow("flag as text")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"connected":"true"}})")
        << QStringLiteral("ControllerState.connected: expected a flag, found a text");
    // A value of the wrong kind is treated differently from an unknown text: the number 3 fails,
    // while a status text outside the map decodes to invalid.
    QTest::newRow("status as number")
        << QByteArray(
               R"({"msgType":"controllerState","controllerState":{"fileset":[{"status":3,"kioskInfo":{}}]}})")
        << QStringLiteral("KioskFileset.status: expected a text, found an integer");
    QTest::newRow("dependency not an object")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[{"kioskInfo":{},)"
                      R"("dependencies":[3]}]}})")
        << QStringLiteral("KioskFileset.dependencies: expected a list of objects, found an integer in it");
    // The number is 2 to the power of 64 minus 1. It fits an unsigned 64-bit integer, so the
    // parser accepts it, and only the conversion to the signed field reports the range.
    QTest::newRow("integer beyond 64 bits")
        << QByteArray(
               R"({"msgType":"controllerState","controllerState":{"softRebootDeadline":18446744073709551615}})")
        << QStringLiteral("ControllerState.softRebootDeadline: integer out of range");
}
void TestOrbidProtocol::decodingFailuresNameTheKey() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expectedMessage);
    const QString message = decodeFailure<MsgWrapper>(json);
    // Checked first so that a row without an expected message still fails when the text decodes
    // after all.
    QVERIFY2(!message.isEmpty(), "decoding should have failed");
    if (!expectedMessage.isEmpty())
        QCOMPARE(message, expectedMessage);
}

void TestOrbidProtocol::filesetDefaults() {
    // Gives only the required kioskInfo, so every other field shows its default. The null
    // filesetType stays empty; an unknown text there would have become the normal fileset type
    // instead.
    const KioskFileset fileset = decode<KioskFileset>(R"({"kioskInfo":{"filesetType":null}})");
    QCOMPARE(fileset.filesetId, -1);
    QCOMPARE(fileset.filesetRevisionId, -1);
    QCOMPARE(fileset.status, KioskFilesetStatus::invalid);
    QCOMPARE(fileset.installability, std::nullopt);
    QCOMPARE(fileset.rebootMode, std::nullopt);
    QCOMPARE(fileset.licenseAssignment, LicenseAssignmentType::assignLicenseToUser);
    QVERIFY(fileset.dependencies.isEmpty());
    QCOMPARE(fileset.kioskInfo, KioskInfo());
    QCOMPARE(fileset.kioskInfo.filesetType, std::nullopt);

    // The size's number is 0 when missing, and the text "4096" gives the same value as the number
    // would.
    QCOMPARE(decode<KioskInfoSize>("{}"), (KioskInfoSize{0, QString()}));
    QCOMPARE(decode<KioskInfoSize>(R"({"value":"4096","displayValue":"4 KB"})"),
             (KioskInfoSize{4096, QStringLiteral("4 KB")}));
    QCOMPARE(decode<KioskFilesetDependency>("{}"), (KioskFilesetDependency{-1, 0, std::nullopt}));

    // A size without its text beside another text of the record: the empty text has no bytes to
    // copy into the record's block (undefined behaviour before, reported by the sanitizer).
    const KioskFileset sized = decode<KioskFileset>(R"({"kioskInfo":{"title":"a","size":{"value":1}}})");
    QCOMPARE(sized.kioskInfo.title(), QStringLiteral("a"));
    QVERIFY(sized.kioskInfo.size);
    QCOMPARE(*sized.kioskInfo.size, (KioskInfoSize{1, QString()}));
}

// The second category and the second profile leave out nearly everything: a missing parentId or
// fsId becomes -1, and a missing name or profileId a null text. The whole number 1 is accepted for
// progress and read as 1.0.
void TestOrbidProtocol::categoriesProfilesAndState() {
    const ControllerState state = decode<ControllerState>(
        R"({"categoryResponse":{"categories":[{"id":1,"parentId":0,"name":"Office"},{"id":2}]},)"
        R"("profiles":[{"profileId":"com.example.wifi","fsId":42},{}],"connected":true,"progress":1})");
    QVERIFY(state.categoryResponse);
    QCOMPARE(state.categoryResponse->categories,
             (QList<KioskCategory>{{1, 0, QStringLiteral("Office"), std::nullopt, std::nullopt},
                                   {2, -1, QString(), std::nullopt, std::nullopt}}));
    QCOMPARE(state.profiles, (QList<ModelProfile>{{QStringLiteral("com.example.wifi"), 42, 0, {}, {}},
                                                  {QString(), -1, 0, {}, {}}}));
    QCOMPARE(state.connected, true);
    QCOMPARE(state.progress, 1.0);
    QCOMPARE(state.trackingState, TrackingState::untracked);
    QVERIFY(state.fileset.isEmpty());
}

// Separates two cases that are easily confused: an absent or null state means untracked, whereas a
// text outside the map leaves the field empty. The values are wrapped in std::optional because Qt
// Test wants each value to have exactly the type of its column.
void TestOrbidProtocol::trackingState_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<TrackingState>>("expected");
    QTest::newRow("absent") << QByteArray("{}") << std::optional(TrackingState::untracked);
    QTest::newRow("null") << QByteArray(R"({"trackingState":null})")
                          << std::optional(TrackingState::untracked);
    QTest::newRow("missing") << QByteArray(R"({"trackingState":"Missing"})")
                             << std::optional(TrackingState::missing);
    QTest::newRow("outside the map") << QByteArray(R"({"trackingState":"Lost"})")
                                     << std::optional<TrackingState>();
}
void TestOrbidProtocol::trackingState() {
    QFETCH(QByteArray, json);
    QFETCH(std::optional<TrackingState>, expected);
    QCOMPARE(decode<ControllerState>(json).trackingState, expected);
}

void TestOrbidProtocol::firstOfDuplicateKeysWins() {
    QCOMPARE(decode<MsgWrapper>(R"({"msgType":"security","msgType":"verifyReq"})").msgType,
             MsgType::security);
    // The second filesetRevisionId is a text that is no integer. Decoding would fail if the later
    // copy were looked at, so this checks more than which value is kept.
    const KioskFileset fileset =
        decode<KioskFileset>(R"({"filesetRevisionId":1,"kioskInfo":{"title":"A"},"filesetRevisionId":"x",)"
                             R"("kioskInfo":null})");
    QCOMPARE(fileset.filesetRevisionId, 1);
    QCOMPARE(fileset.kioskInfo.title(), QStringLiteral("A"));
    // A null first copy is the absent value, the later one is not looked at.
    QCOMPARE(decode<KioskInfo>(R"({"title":null,"title":"B"})").title(), std::nullopt);
}

void TestOrbidProtocol::everyKeyIsRead() {
    // A value under every key comes back unchanged only if every key was read.
    QCOMPARE(encode(decode<ControllerState>(kFullState)), kFullState);

    // Puts all bodies into one message and compares each with the same record decoded separately.
    // This shows that decoding a body does not depend on its neighbours or on the message type.
    const MsgWrapper message = decode<MsgWrapper>(kFullEnvelope);
    QCOMPARE(message.controllerState, decode<ControllerState>(kFullState));
    QCOMPARE(message.uninstallReq, UninstallRequest{{decode<KioskFileset>(kFullFileset)}});
    // An empty list of filesets gives the same request as a default-constructed one.
    QCOMPARE(message.installReq, InstallRequest());
    QCOMPARE(message.reinstallReq, ReinstallRequest());
    QCOMPARE(message.security, (Security{QStringLiteral("C"), QStringLiteral("K")}));
    QCOMPARE(message.getUserNotificationsResp,
             (GetUserNotificationsResponse{{{9, QStringLiteral("{}")}}, 4}));
    QVERIFY(message.clientStatusResp);
    QCOMPARE(message.clientStatusResp->requestId, 7);
    QCOMPARE(message.clientStatusResp->clientStatus.value(QStringLiteral("clientName")).toString(),
             QStringLiteral("mac-17"));
}

// Every row must decode to the same message as kFullEnvelope, whose nested records are rewritten
// as well. A record that depended on the order of its keys would show up here.
void TestOrbidProtocol::keyOrderUnknownAndLaterKeys_data() {
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("keys in reverse order") << rewritten(kFullEnvelope, KeyVariant::reversed);
    QTest::newRow("look-alike unknown keys between")
        << rewritten(kFullEnvelope, KeyVariant::lookAlikesBetween);
    QTest::newRow("a later copy of every key") << rewritten(kFullEnvelope, KeyVariant::laterDuplicates);
}
void TestOrbidProtocol::keyOrderUnknownAndLaterKeys() {
    QFETCH(QByteArray, received);
    // Makes sure the rewriting changed something. Otherwise the comparison below would only
    // compare the text with itself.
    QVERIFY(received != kFullEnvelope);
    QCOMPARE(decode<MsgWrapper>(received), decode<MsgWrapper>(kFullEnvelope));
}

// The expected number is the key's position in the list that the test below sets up, or -1 for no
// match. Keep the two in step when keys are added or moved.
void TestOrbidProtocol::recordKeysMatchOnlyTheirOwn_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << QByteArray("filesetId") << 0;
    QTest::newRow("longest") << QByteArray("dependentFilesetInstalled") << 2;
    QTest::newRow("shortest") << QByteArray("id") << 3;
    QTest::newRow("sharing a prefix") << QByteArray("filesetRevisionId") << 1;
    QTest::newRow("one character differs") << QByteArray("filesetIe") << -1;
    // Has the length of "filesetId" and the same first, middle and last characters, so only a
    // comparison of the whole key turns it away.
    QTest::newRow("inner character differs") << QByteArray("fi#esetId") << -1;
    QTest::newRow("prefix of a key") << QByteArray("fileset") << -1;
    QTest::newRow("longer than any") << QByteArray("dependentFilesetInstalledNow") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}
void TestOrbidProtocol::recordKeysMatchOnlyTheirOwn() {
    QFETCH(QByteArray, key);
    QFETCH(int, expected);
    // Being constexpr, the table is built during compilation, so the constructor has to remain
    // usable there. The positions count from 0 in the order given.
    static constexpr JsonRecordKeys keys{"filesetId", "filesetRevisionId", "dependentFilesetInstalled", "id"};
    QCOMPARE(keys.indexOf(std::string_view(key.constData(), size_t(key.size()))), expected);
}

// Both secrets begin with the same letters, so one search finds either of them in the log text.
// Apart from them the log form is complete: missing values appear as null and empty lists as [],
// and progress 0 is printed as 0.0.
void TestOrbidProtocol::controllerStateLogFormLeavesSecretsOut() {
    const ControllerState state = decode<ControllerState>(
        R"({"fileset":[{"filesetRevisionId":5,"status":"INSTALLED","progress":0,"kioskInfo":{"title":"Zoë"}}],)"
        R"("inventorySettings":{"host":"mgmt.example","serverSslPort":443,"sharedSecret":"s3cr3t-inv"},)"
        R"("mdmSettings":{"sharedSecret":"s3cr3t-mdm","enableServer":true},"trackingState":"Tracked"})");
    const QString text = state.toLogText();
    QVERIFY(!text.contains(QStringLiteral("s3cr3t")));
    QVERIFY(!text.contains(QStringLiteral("sharedSecret")));
    QCOMPARE(
        text,
        QStringLiteral(
            "{fileset: [{filesetId: -1, filesetRevisionId: 5, status: INSTALLED, statusTime: null, "
            "progress: 0.0, version: null, downloadCount: null, package: null, update: null, isVpp: "
            "null, "
            "kioskInfo: {categoryId: null, title: Zoë, iconData: null, description: null, rating: null, "
            "itunesStoreUrl: null, filesetType: null, mdmIconId: null, publisher: null, releaseDate: "
            "null, "
            "version: null, size: null}, errorMessage: null, packageUninstallable: null, "
            "installability: null, uninstallability: null, reinstallability: null, rebootMode: null, "
            "dependencies: [], dependentFilesetInstalled: null, licenseAssignment: kAssignLicenseToUser, "
            "rebootDeadlineDate: null, triggerAssociationId: null, distance: null}], shouldReboot: null, "
            "statusText: null, progress: null, message: null, messageDetail: null, categoryResponse: "
            "null, "
            "itunesVppUrl: null, allowUserDataCollection: null, profiles: [], connected: null, "
            "inventorySettings: {host: mgmt.example, serverSslPort: 443, enableServer: null, uuid: null, "
            "userData: null, machineId: null}, mdmSettings: {host: null, serverSslPort: null, "
            "enableServer: true, uuid: null, userData: null, machineId: null}, vppOrganizationName: "
            "null, "
            "ignoreProfilesInfo: null, lockedStatus: null, enrolled: null, softRebootDeadline: null, "
            "forcedRebootDeadline: null, deviceId: null, trackingState: Tracked}"));
    // The record itself keeps the secret; only the log form drops it.
    QCOMPARE(state.inventorySettings->sharedSecret, QStringLiteral("s3cr3t-inv"));
    // The wire text still carries the secret, so the filtering belongs to the log form and must
    // not move into toJson.
    QVERIFY(encode(*state.inventorySettings).contains("\"sharedSecret\":\"s3cr3t-inv\""));
}

// This form names the enum and its value, not the wire text: a status reads
// KioskFilesetStatus.installed here but INSTALLED in a record's log text. An empty optional gives
// null.
void TestOrbidProtocol::enumTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("message type") << enumLogText(std::optional(MsgType::security))
                                  << QStringLiteral("MsgType.security");
    QTest::newRow("status") << enumLogText(std::optional(KioskFilesetStatus::installed))
                            << QStringLiteral("KioskFilesetStatus.installed");
    QTest::newRow("installability") << enumLogText(
                                           std::optional(KioskFilesetInstallability::vppIsNotReinstallable))
                                    << QStringLiteral("KioskFilesetInstallability.vppIsNotReinstallable");
    QTest::newRow("absent") << enumLogText(std::optional<KioskFilesetRebootMode>()) << QStringLiteral("null");
}
void TestOrbidProtocol::enumTexts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestOrbidProtocol::enumMapsRoundTrip() {
    // Every value's wire text maps back to it, so nothing is lost between decode and encode.
    for (const auto& entry : EnumInfo<KioskFilesetStatus>::entries)
        QCOMPARE(filesetStatusFromString(*filesetStatusToString(entry.value)), entry.value);
    // The text is dereferenced without a check, which works because each value comes from the very
    // table that supplies the text. The values are compared, not the texts, so two texts for one
    // value would still pass.
    for (const auto& entry : EnumInfo<KioskFilesetInstallability>::entries)
        QCOMPARE(filesetInstallabilityFromString(*filesetInstallabilityToString(entry.value)), entry.value);
    for (const auto& entry : EnumInfo<KioskInfoFilesetType>::entries)
        QCOMPARE(filesetTypeFromString(*filesetTypeToString(entry.value)), entry.value);
    QCOMPARE(msgTypeFromString("verifyReq"), MsgType::verifyReq);
    // Lookup is case-sensitive: the wire text is INSTALLED, so the lower-case form counts as
    // unknown and becomes invalid. An unknown reboot mode has no such substitute and stays empty.
    QCOMPARE(filesetStatusFromString("installed"), KioskFilesetStatus::invalid);
    QCOMPARE(rebootModeFromString("none"), std::nullopt);
}

void TestOrbidProtocol::mapHelpers() {
    enum class Colour { red, green, blue };
    // Red has two texts and blue has none. Reading accepts RED and ROUGE alike, whereas writing
    // red picks the first entry, RED, so the order of entries decides what goes out.
    const std::array<EnumEntry<Colour>, 3> map{{
        {"RED", Colour::red, "red"},
        {"ROUGE", Colour::red, "red"},
        {"GREEN", Colour::green, "green"},
    }};
    QCOMPARE(mapGetOrDefault(map, "ROUGE", Colour::blue), Colour::red);
    QCOMPARE(mapGetOrDefault(map, "BLAU", Colour::blue), Colour::blue);
    // The fallback also sets the result type: with an empty optional, an unknown text can be told
    // apart from every real value.
    QCOMPARE(mapGetOrDefault(map, "BLAU", std::optional<Colour>()), std::nullopt);
    QCOMPARE(mapKeyOfValue(map, Colour::red), std::optional<std::string_view>("RED"));
    QCOMPARE(mapKeyOfValue(map, Colour::blue), std::nullopt);
}

QTEST_GUILESS_MAIN(TestOrbidProtocol)
#include "tst_orbid_protocol.moc"
