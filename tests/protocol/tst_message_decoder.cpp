// The session's frame decoder: whatever the bytes, it reads what the ordinary decode of the whole
// message reads (or fails as it does), and a fileset whose bytes come again is the record before.
#include "models/utils/json_record_reader.h"
#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_message_decoder.h"
#include "decode_outcome.h"

#include <QSet>
#include <QTest>

using namespace kiosk;
using test::Outcome;
using test::ordinaryDecode;
using test::outcomeOf;

// Expected results come from running ordinaryDecode on the same bytes, so most rows carry input
// alone; the rows about reuse and changed places add the counts and positions they expect.
// fileset() and state() build the JSON texts, and padded() gives them the spare room the parser
// needs. Each test makes its own OrbidMessageDecoder, because a decoder remembers the last state:
// a first decode gives it something to reuse, and the next one is measured through
// reusedFilesets() and filesetChanges(). outcomeOf() turns a KioskException into text, so failures
// are compared just like messages.
class TestMessageDecoder : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data by name alone: the data slot
    // fills the table, then the test runs once per row.
    void readsAsTheOrdinaryDecode_data();
    void readsAsTheOrdinaryDecode();
    void unchangedFilesetsAreReused_data();
    void unchangedFilesetsAreReused();
    void changedPlacesAreNamed_data();
    void changedPlacesAreNamed();
    void aPayloadIsReadToItsOwnEnd_data();
    void aPayloadIsReadToItsOwnEnd();
};

namespace {

// simdjson may read up to SIMDJSON_PADDING bytes past the end of its input. Reserving that much
// first keeps the append from reallocating, so the bytes behind the text belong to the buffer
// while size() still reports the JSON's own length.
QByteArray padded(const QByteArray& json) {
    QByteArray bytes;
    bytes.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    bytes.append(json);
    return bytes;
}

// The first arg() replaces every %1, so the id becomes filesetId, filesetRevisionId and part of
// the title: fileset(2) has 2, 2 and "App 2". Status and icon then go in together in one pass. The
// same arguments give the same bytes, which the reuse tests depend on.
QByteArray fileset(int id, const char* status = "INSTALLED", const char* icon = "aWNvbg==") {
    return QStringLiteral(R"({"filesetId":%1,"filesetRevisionId":%1,"status":"%2",)"
                          R"("kioskInfo":{"title":"App %1","iconData":"%3","categoryId":2}})")
        .arg(id)
        .arg(QLatin1String(status), QLatin1String(icon))
        .toUtf8();
}

// The fileset list sits between "connected" and "categoryResponse", so the decoder has to read
// fields of the state on both sides of it. An empty list gives "fileset":[].
QByteArray state(const QList<QByteArray>& filesets) {
    return R"({"msgType":"controllerState","controllerState":{"connected":true,"fileset":[)" +
           filesets.join(',') + R"(],"categoryResponse":{"categories":[{"id":2,"parentId":0,"name":"Tools"}]}}})";
}

} // namespace

void TestMessageDecoder::readsAsTheOrdinaryDecode_data() {
    QTest::addColumn<QByteArray>("json");
    const QByteArray a = fileset(1), b = fileset(2, "NOT_INSTALLED");
    QTest::newRow("state") << state({a, b});
    QTest::newRow("state without filesets") << state({});
    QTest::newRow("fileset null")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":null,"connected":true}})");
    QTest::newRow("state null") << QByteArray(R"({"msgType":"controllerState","controllerState":null})");
    QTest::newRow("no state") << QByteArray(R"({"msgType":"controllerState"})");
    // The two lists hold different filesets, 1 and 2, so taking the last list or joining both
    // would show in the comparison.
    QTest::newRow("two fileset lists: the first counts")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[)" + a + R"(],"fileset":[)" + b + R"(]}})");
    QTest::newRow("two states: the first counts")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[)" + a + R"(]},"controllerState":{"fileset":[)" + b + R"(]}})");
    QTest::newRow("escaped keys")
        << QByteArray(R"({"msgType":"controllerState","controller\u0053tate":{"file\u0073et":[)" + a +
                      R"(],"status\"Text":"x","connected":true}})");
    QTest::newRow("fileset not an object") << QByteArray(R"({"controllerState":{"fileset":[1]}})");
    QTest::newRow("fileset list not a list") << QByteArray(R"({"controllerState":{"fileset":{}}})");
    QTest::newRow("fileset without kioskInfo")
        << QByteArray(R"({"controllerState":{"fileset":[{"filesetRevisionId":9}]}})");
    QTest::newRow("fileset field of a wrong type")
        << QByteArray(R"({"controllerState":{"fileset":[{"filesetId":"x","kioskInfo":{}}]}})");
    QTest::newRow("state field of a wrong type")
        << QByteArray(R"({"controllerState":{"connected":"yes","fileset":[)" + a + R"(]}})");
    QTest::newRow("state not an object") << QByteArray(R"({"controllerState":[]})");
    // The missing comma lies outside the state, so a decoder that looks at nothing but the state
    // would let it through.
    QTest::newRow("broken JSON beside the state")
        << QByteArray(R"({"other":[1 2],"controllerState":{"fileset":[)" + a + R"(]}})");
    QTest::newRow("broken JSON in a fileset")
        << QByteArray(R"({"controllerState":{"fileset":[{"kioskInfo":{"a" 1}}]}})");
    QTest::newRow("trailing content") << state({a}) + " 1";
    QTest::newRow("not an object") << QByteArray("[1]");
    QTest::newRow("not JSON") << QByteArray("{nope");
    // The filesets are read by the decoder's own walk: values are read as the DOM reads them, and
    // what it rejects, also in values nobody reads, is rejected with its text.
    const auto withFields = [](const QByteArray& fields) {
        // The row's text lands between filesetId and kioskInfo with a comma on both sides, so a
        // row gives bare members without a leading or trailing comma.
        return R"({"msgType":"controllerState","controllerState":{"fileset":[{"filesetId":7,)" + fields +
               R"(,"kioskInfo":{"title":"T","categoryId":2}}]}})";
    };
    // The statusTime is the smallest signed 64-bit integer; its digits without the sign would
    // already be one too large for that type.
    QTest::newRow("numbers as the DOM reads them")
        << withFields(R"("progress":-0,"statusTime":-9223372036854775808,"downloadCount":0)");
    // 0.125E+1 is 1.25, and the statusTime is the largest signed 64-bit integer. The row "an
    // integer out of range" goes one higher.
    QTest::newRow("fractions and exponents") << withFields(R"("progress":0.125E+1,"statusTime":9223372036854775807)");
    // 1.0 equals an integer in value, but the DOM types it as a double because of its decimal
    // point.
    QTest::newRow("a float where an integer belongs") << withFields(R"("statusTime":1.0)");
    QTest::newRow("an integer out of range") << withFields(R"("statusTime":9223372036854775808)");
    QTest::newRow("a number out of range") << withFields(R"("progress":1E400)");
    // This is 2 to the power of 64, one more than an unsigned 64-bit integer holds. The test looks
    // this row up by its name in leftToTheDom, so both texts have to change together.
    QTest::newRow("a number past the largest integer") << withFields(R"("progress":18446744073709551616)");
    QTest::newRow("broken atom") << withFields(R"("isVpp":tru)");
    QTest::newRow("null spelled short") << withFields(R"("errorMessage":nul)");
    QTest::newRow("texts with escapes")
        << withFields(R"("errorMessage":"a \"quoted\" \u00e9\n text \\ done","status":"INST\u0041LLED")");
    QTest::newRow("escaped keys in a fileset")
        << withFields(R"("file\u0073etRevisionId":5,"st\u0061tus":"INSTALLED")");
    // For errorMessage the first value is null. A decoder that took null for "not seen yet" and
    // read on would end with "x".
    QTest::newRow("duplicate keys: the first counts")
        << withFields(R"("status":"INSTALLED","status":"NOT_INSTALLED","errorMessage":null,"errorMessage":"x")");
    QTest::newRow("other keys of every kind")
        << withFields(R"("extra":{"a":[1,-2.5e3,true,false,null,"x\u0041",{}],"b":[]},"more":"")");
    QTest::newRow("a broken escape in a key nobody reads") << withFields(R"("extra":"\x")");
    QTest::newRow("a lone surrogate in a key nobody reads") << withFields(R"("extra":["\ud800"])");
    QTest::newRow("a number out of range in a key nobody reads") << withFields(R"("extra":[1e999])");
    QTest::newRow("a broken atom in a duplicate") << withFields(R"("isVpp":true,"isVpp":fals)");
    // 200 nested arrays are well within simdjson's default depth limit of 1024. This row's name is
    // also repeated in leftToTheDom.
    QTest::newRow("deep nesting in a key nobody reads")
        << withFields(R"("extra":)" + QByteArray(200, '[') + QByteArray(200, ']'));
    QTest::newRow("a size given as text")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[{"kioskInfo":{"size":{"value":"123","displayValue":"1 KB"}}}]}})");
    QTest::newRow("a size text that is no number")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[{"kioskInfo":{"size":{"value":"12x"}}}]}})");
    // An ordinary literal is needed here: in a raw one, \n and \t would be a backslash and a
    // letter, which is not whitespace in JSON.
    QTest::newRow("whitespace everywhere")
        << "{ \"msgType\":\"controllerState\", \"controllerState\" : { \"fileset\" : [ \n" + fileset(1) + " \t,\r\n " + fileset(2) + " ] } }";
    QTest::newRow("whitespace inside a fileset")
        << QByteArray("{\"msgType\":\"controllerState\",\"controllerState\":{\"fileset\":[{ \"filesetId\" :\t7 ,"
                      "\n\"status\" : \"INSTALLED\"\r\n, \"kioskInfo\" : { \"title\" : \"T\" , \"size\" : "
                      "{ \"value\" : \"12\" } } , \"x\" : [ 1 , { } ] }]}}");
    // Every separator is checked, also where a value is passed over.
    QTest::newRow("a text followed by a colon in the state")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fil":"cotlo":{"filo":}]}})");
    QTest::newRow("a stray token between members of a fileset") << withFields(R"("status":"INSTALLED" x "isVpp":true)");
    QTest::newRow("a stray token between elements")
        << withFields(R"("dependencies":[{"filesetRevisionId":1} x {"filesetRevisionId":2}])");
    QTest::newRow("a closing bracket of the other kind") << withFields(R"("extra":[1,2},"isVpp":true)");
    // The first state is the one that counts, yet the second must still be checked for syntax
    // while it is passed over.
    QTest::newRow("a broken duplicate of the state")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[]},"controllerState":{"a":"b":{]}})");
    QTest::newRow("a stray token between filesets")
        << QByteArray(R"({"msgType":"controllerState","controllerState":{"fileset":[)" + a + " x " + b + "]}}");
    // A message without a controllerState: the test compares it and returns before it asks about
    // fileset changes.
    QTest::newRow("security")
        << QByteArray(R"({"msgType":"security","security":{"certificate":"c","privateKey":"k"}})");
    // The texts of the filesets a walk decodes share chunks, long ones get a block of their own.
    QList<QByteArray> described;
    // The lengths jump about between 7 and 2910 characters: id 1 gives 97, id 30 gives 2910, and
    // id 31 wraps round to 7. Odd ids also end in escapes, whose eight source bytes decode to
    // three (a two-byte é and a backslash), so a decoded text differs in length from its source.
    for (int id = 1; id <= 60; ++id) {
        const QByteArray text = QByteArray(id * 97 % 3000, char('a' + id % 26)) + (id % 2 ? R"(\u00e9\\)" : "");
        // The replacement relies on fileset() spelling "categoryId":2 exactly so. Were that
        // spelling to change, nothing would be replaced and the row would pass without any long
        // texts.
        described.append(fileset(id).replace(R"("categoryId":2)",
                                             R"("categoryId":2,"publisher":"P","description":")" + text + '"'));
    }
    QTest::newRow("texts of many filesets") << state(described);
}

// Each payload is decoded three times: by the DOM for the expectation, by a decoder that has a
// state behind it, and by a fresh one. The state before holds the same bytes as filesets 1 and 2
// of the rows, so rows with either of them can go through reuse in the second decode but not in
// the third.
void TestMessageDecoder::readsAsTheOrdinaryDecode() {
    QFETCH(QByteArray, json);
    const QByteArray payload = padded(json);
    OrbidMessageDecoder decoder;
    // A state decoded before, whose filesets the decoder may reuse.
    const QByteArray before = padded(state({fileset(1), fileset(2, "NOT_INSTALLED")}));
    QVERIFY(decoder.decode(before).controllerState);

    const Outcome expected = ordinaryDecode(payload);
    const Outcome decoded = outcomeOf([&] { return decoder.decode(payload); });
    // Comparing the texts first makes a mismatch print both failures; a success has an empty one.
    QCOMPARE(decoded.failure, expected.failure);
    QCOMPARE(decoded.message.has_value(), expected.message.has_value());
    if (expected.message)
        QVERIFY(*decoded.message == *expected.message);

    // A decoder with nothing to reuse walks the whole state itself: its records are the walk's,
    // and it reads every state the ordinary decode reads but for the values it leaves to the DOM.
    OrbidMessageDecoder fresh;
    const Outcome walked = outcomeOf([&] { return fresh.decode(payload); });
    QCOMPARE(walked.failure, expected.failure);
    QCOMPARE(walked.message.has_value(), expected.message.has_value());
    // Failures and messages without a state end here, since the checks below dereference the
    // message and are about states.
    if (!expected.message || !expected.message->controllerState)
        return;
    QVERIFY(*walked.message == *expected.message);
    // These are the row names from the data function, letter for letter. A renamed row would no
    // longer be found here, and the check below would then expect changes from it.
    static const QSet<QByteArray> leftToTheDom{"a number past the largest integer",
                                               "deep nesting in a key nobody reads"};
    // Having no state before is no reason for the changes to be missing: a state the walk read
    // itself has them, even as the first one.
    QCOMPARE(fresh.filesetChanges().has_value(), !leftToTheDom.contains(QTest::currentDataTag()));
}

// a, b and c must be byte for byte the three filesets the test decodes first. The number is how
// many places of the next state hold a reused record.
void TestMessageDecoder::unchangedFilesetsAreReused_data() {
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<qsizetype>("reused");
    const QByteArray a = fileset(1), b = fileset(2, "NOT_INSTALLED"), c = fileset(3);
    QTest::newRow("the same state again") << state({a, b, c}) << qsizetype(3);
    QTest::newRow("one status changed") << state({a, fileset(2, "INSTALLED"), c}) << qsizetype(2);
    QTest::newRow("one added") << state({a, b, fileset(4), c}) << qsizetype(3);
    QTest::newRow("one removed") << state({a, c}) << qsizetype(2);
    // Reuse does not depend on the place: all three moved and all three count.
    QTest::newRow("reordered") << state({c, a, b}) << qsizetype(3);
    // The same content in other bytes is decoded anew: only the bytes are compared.
    QTest::newRow("other spacing") << state({a, QByteArray(b).replace(",", ", "), c}) << qsizetype(2);
    // Places are counted, not distinct records: a is reused twice and b once, which makes three
    // although c is gone.
    QTest::newRow("a fileset twice") << state({a, a, b}) << qsizetype(3);
    // Only a fileset's own bytes count, not the space around it.
    QTest::newRow("other spacing between filesets")
        << R"({"msgType":"controllerState","controllerState":{"connected":true,"fileset":[ )" + a + " ,\n" + b +
               "  , " + c + R"( ],"categoryResponse":{"categories":[{"id":2,"parentId":0,"name":"Tools"}]}}})"
        << qsizetype(3);
    // Each status is the opposite of the one before, so no fileset has matching bytes.
    QTest::newRow("all changed") << state({fileset(1, "NOT_INSTALLED"), fileset(2), fileset(3, "NOT_INSTALLED")})
                                 << qsizetype(0);
}

void TestMessageDecoder::unchangedFilesetsAreReused() {
    QFETCH(QByteArray, next);
    QFETCH(qsizetype, reused);
    OrbidMessageDecoder decoder;
    // This message has to live until the pointers are compared at the end. If its icon texts were
    // freed, a newly decoded one could land at the same address and pass for shared.
    const MsgWrapper first =
        decoder.decode(padded(state({fileset(1), fileset(2, "NOT_INSTALLED"), fileset(3)})));
    QCOMPARE(decoder.reusedFilesets(), qsizetype(0));

    const QByteArray payload = padded(next);
    const MsgWrapper decoded = decoder.decode(payload);
    QCOMPARE(decoder.reusedFilesets(), reused);
    const Outcome expected = ordinaryDecode(payload);
    QVERIFY(expected.message);
    QVERIFY(decoded == *expected.message);

    // A reused record is the one before: its icon text is the same bytes in memory, not a copy.
    qsizetype sharing = 0;
    // All icons have equal contents, so the addresses are what tells a reused record from a
    // decoded one. The sum over all pairs equals the number of reused places because the first
    // state's three icons lie in separate memory; if they shared one block, the unchanged state
    // would count 9 instead of 3.
    for (const KioskFileset& now : decoded.controllerState->fileset)
        for (const KioskFileset& then : first.controllerState->fileset)
            sharing += now.kioskInfo.iconData->constData() == then.kioskInfo.iconData->constData();
    QCOMPARE(sharing, reused);
}

void TestMessageDecoder::changedPlacesAreNamed_data() {
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<qsizetype>("reused");
    QTest::addColumn<QList<qsizetype>>("positions");
    // The first list names ids while the expected positions are indexes from 0: with the default
    // ids, changing id 4 changes position 3.
    const auto filesets = [](const QList<int>& changed, const QList<int>& ids = {1, 2, 3, 4, 5, 6, 7, 8}) {
        QList<QByteArray> texts;
        for (const int id : ids)
            texts.append(fileset(id, changed.contains(id) ? "NOT_INSTALLED" : "INSTALLED"));
        return state(texts);
    };
    using Positions = QList<qsizetype>;
    QTest::newRow("the same bytes") << filesets({}) << qsizetype(8) << Positions{};
    QTest::newRow("the first changed") << filesets({1}) << qsizetype(7) << Positions{0};
    QTest::newRow("one in the middle changed") << filesets({4}) << qsizetype(7) << Positions{3};
    QTest::newRow("the last changed") << filesets({8}) << qsizetype(7) << Positions{7};
    QTest::newRow("two changed, two kept between them") << filesets({3, 6}) << qsizetype(6) << Positions{2, 5};
    // The flag lies outside the filesets' bytes, so it costs no reuse and names no further place.
    QTest::newRow("one changed and a flag of the state")
        << filesets({4}).replace(R"("connected":true)", R"("connected":false)") << qsizetype(7) << Positions{3};
    QTest::newRow("one replaced by another")
        << filesets({}, {1, 2, 3, 9, 5, 6, 7, 8}) << qsizetype(7) << Positions{3};
    // A place is compared with the same place before. Filesets 5 to 8 are reused but each moves up
    // by one, so positions 3 to 6 are named although 7 records are reused.
    QTest::newRow("one removed") << filesets({}, {1, 2, 3, 5, 6, 7, 8}) << qsizetype(7) << Positions{3, 4, 5, 6};
    // The new fileset takes position 3 and pushes 4 to 8 back by one. Position 8 did not exist
    // before, so it is named too.
    QTest::newRow("one added") << filesets({}, {1, 2, 3, 9, 4, 5, 6, 7, 8}) << qsizetype(8)
                               << Positions{3, 4, 5, 6, 7, 8};
    // The comma in the search text ties it to the whole number 4. When the ordinary decode rejects
    // the text, the test returns before it reads this row's count and positions.
    QTest::newRow("one changed to a wrong type")
        << filesets({}).replace(R"("filesetId":4,)", R"("filesetId":"4",)") << qsizetype(0) << Positions{};
}

// Which places of a state hold records other than the state before's, however the decoder found
// them; and the records are those of the ordinary decode, or its failure.
void TestMessageDecoder::changedPlacesAreNamed() {
    QFETCH(QByteArray, next);
    QFETCH(qsizetype, reused);
    QFETCH(QList<qsizetype>, positions);
    OrbidMessageDecoder decoder;
    // This is state number 1 of the decoder, with eight filesets; the numbers checked further down
    // count from here.
    QVERIFY(decoder.decode(padded(state({fileset(1), fileset(2), fileset(3), fileset(4), fileset(5), fileset(6),
                                         fileset(7), fileset(8)})))
                .controllerState);

    const QByteArray payload = padded(next);
    const Outcome expected = ordinaryDecode(payload);
    const Outcome decoded = outcomeOf([&] { return decoder.decode(payload); });
    QCOMPARE(decoded.failure, expected.failure);
    if (!expected.message) {
        // After a failed decode there must be no changes left over from the state before, or a
        // caller would apply them to the wrong list.
        QVERIFY(!decoder.filesetChanges());
        return;
    }
    QVERIFY(decoded.message && *decoded.message == *expected.message);
    QCOMPARE(decoder.reusedFilesets(), reused);
    QVERIFY(decoder.filesetChanges());
    QCOMPARE(decoder.filesetChanges()->positions, positions);
    // States are numbered from 1 in the order they are decoded, so a holder of state 1 can tell
    // that these positions lead from it to state 2.
    QCOMPARE(decoder.filesetChanges()->state, quint64(2));
    QCOMPARE(decoder.filesetChanges()->previousState, quint64(1));
    QCOMPARE(decoder.filesetChanges()->previousCount, qsizetype(8));

    // The state after is compared with this one, wherever its records came from.
    const QByteArray again = padded(state({fileset(1), fileset(2), fileset(3), fileset(4), fileset(5), fileset(6),
                                           fileset(7), fileset(8)}));
    const Outcome back = outcomeOf([&] { return decoder.decode(again); });
    QVERIFY(back.message && *back.message == *ordinaryDecode(again).message);
    // The count comes from the state in between, not from the first one: 7 after "one removed" and
    // 9 after "one added".
    QCOMPARE(decoder.filesetChanges()->previousCount, decoded.message->controllerState->fileset.size());
}


void TestMessageDecoder::aPayloadIsReadToItsOwnEnd_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("following");
    const QByteArray whole = state({fileset(1)});
    // The cut takes the braces that close the state and the message, and the following bytes put
    // them back. Reading past the size would find a complete message where the payload itself is
    // broken.
    QTest::newRow("state cut before its closing braces") << whole.chopped(2) << QByteArray("}}");
    // The first "]," is the end of the fileset list, as fileset() writes no arrays. The bytes that
    // follow close the list, the state and the message, so an overrun would again succeed.
    QTest::newRow("fileset list cut") << whole.left(whole.indexOf("],")) << QByteArray("]}}");
    // The opposite case: the payload is complete, and reading on would turn it into a failure over
    // trailing content.
    QTest::newRow("whole state, more after it") << whole << QByteArray(",{}");
}

// A payload that is a view into a larger buffer ends where its size says, whatever bytes follow.
void TestMessageDecoder::aPayloadIsReadToItsOwnEnd() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, following);
    const QByteArray buffer = padded(json + following);
    // fromRawData copies nothing, so the buffer must outlive the payload. The byte right behind
    // the payload is the first of the following ones, not a terminating zero, so the size is all
    // that marks the end.
    const QByteArray payload = QByteArray::fromRawData(buffer.constData(), json.size());
    const Outcome expected = ordinaryDecode(payload);
    OrbidMessageDecoder decoder;
    const Outcome decoded = outcomeOf([&] { return decoder.decode(payload); });
    QCOMPARE(decoded.failure, expected.failure);
    QCOMPARE(decoded.message.has_value(), expected.message.has_value());
    if (expected.message)
        QVERIFY(*decoded.message == *expected.message);
}
// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestMessageDecoder)
#include "tst_message_decoder.moc"
