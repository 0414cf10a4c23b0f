/*
 * Feeds framed bytes to the parser sink in pieces of many sizes and records what comes out, then
 * sends messages through the frame writer over a local TCP connection. A frame is a four-byte
 * big-endian length followed by that many bytes of UTF-8 JSON. The parser keeps unfinished input
 * between calls, so each test creates its own, with a recording sink declared before it to receive
 * messages, errors and the close. A bad payload costs one frame, while an impossible length ends
 * decoding for good. Log lines are compared word for word, so rewording them in the parser breaks
 * tests here.
 */
#include "api/desktop/message_parser.h"
#include "common/log_capture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace kiosk;
using kiosk::test::LogCapture;

namespace {

QByteArray frame(const QByteArray& payload) {
    return encodeFrame(payload);
}

// The type name of the exception the task ends with, or "" when it succeeds. (QCoro 0.8's waitFor
// never returns when the awaited task throws, so the exception is caught inside.)
QCoro::Task<QString> failureOf(QCoro::Task<> task) {
    try {
        // Just KioskException and its subclasses become a name; anything else still leaves this
        // coroutine as an exception. The task is taken by value, so its coroutine stays alive
        // while it is awaited.
        co_await task;
    } catch (const KioskException& error) {
        co_return error.typeName();
    }
    co_return QString();
}

// The username is the part the tests vary: its length in bytes sets the size of the payload, from
// a few hundred bytes up to 64 million.
MsgWrapper notificationsRequest(const QString& username) {
    MsgWrapper message;
    message.msgType = MsgType::getUserNotificationsReq;
    message.getUserNotificationsReq = GetUserNotificationsRequest{1, username};
    return message;
}

// Takes the raw bits as unsigned so that negative lengths can be written too: 0xFFFFFFFF is what a
// reader of signed 32-bit values sees as -1. All four bytes are overwritten, so they need no
// initial value.
QByteArray header(quint32 rawLength) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(rawLength, bytes.data());
    return bytes;
}

// Records what the sink delivers: objects as compact JSON, errors as their text form.
class RecordingSink : public OrbidMessageSink {
public:
    // The object is a view into the parser's memory, so its text is copied out at once. It is
    // written back without white space, and the payloads that tests expect here must therefore be
    // compact JSON themselves.
    void onMessage(const simdjson::dom::object& message) override {
        messages += QByteArray::fromStdString(simdjson::minify(message));
    }
    void onError(const KioskException& error) override {
        errors += error.toString();
        errorTypes += error.typeName();
    }
    // A counter rather than a flag, so that closing twice would show.
    void onClosed() override { ++closed; }

    QList<QByteArray> messages;
    QStringList errors;
    QStringList errorTypes;
    int closed = 0;
};

// Keeps the parser's own lines and cuts off their prefix; "[ORBID] " is 8 characters long.
QStringList orbidMessages(const LogCapture& log) {
    QStringList result;
    for (const LogRecord& record : log.records())
        if (record.message.startsWith(QStringLiteral("[ORBID] ")))
            result += record.message.mid(8);
    return result;
}

// Unlike orbidMessages() this leaves the prefix on, which is why the tests below cut it off with
// mid(8) where they compare parts.
QStringList severeMessages(const LogCapture& log) {
    QStringList result;
    for (const LogRecord& record : log.records())
        if (record.level == LogLevel::Severe)
            result += record.message;
    return result;
}

// Framed, these take 39, 32 and 26 bytes, 97 in all. The third has a two-byte character, so its
// length in bytes (22) is not its length in characters (21).
const QByteArray kFirst = R"({"msgType":"controllerState","n":1})";
const QByteArray kSecond = R"({"msgType":"security","n":2})";
const QByteArray kThird = R"({"n":3,"title":"Zoë"})";

} // namespace

class TestMessageFraming : public QObject {
    Q_OBJECT

private slots:
    void anyChunkingYieldsFramesInOrder_data() {
        QTest::addColumn<int>("chunkSize");
        QTest::newRow("one chunk holds three frames") << 0;
        QTest::newRow("one byte per chunk") << 1;
        QTest::newRow("two bytes per chunk") << 2;
        QTest::newRow("three bytes per chunk") << 3;
        QTest::newRow("seven bytes per chunk") << 7;
        // The first frame ends at byte 39, so a cut at 45 leaves the second one's header and two
        // bytes of its payload in the first chunk. The next cut, at 90, falls inside the third
        // frame.
        QTest::newRow("chunk boundary inside second frame") << 45;
    }
    void anyChunkingYieldsFramesInOrder() {
        QFETCH(int, chunkSize);
        const QByteArray stream = frame(kFirst) + frame(kSecond) + frame(kThird);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        // Zero stands for the whole stream in one call. Otherwise the last chunk may be shorter,
        // as mid() stops at the end: with 7 bytes per chunk, 97 bytes make 13 full chunks and one
        // of 6.
        const int step = chunkSize == 0 ? int(stream.size()) : chunkSize;
        for (qsizetype at = 0; at < stream.size(); at += step)
            sink.add(stream.mid(at, step));
        QCOMPARE(downstream.messages, (QList<QByteArray>{kFirst, kSecond, kThird}));
        QVERIFY(downstream.errors.isEmpty());

        // Nothing was left behind: the next frame decodes on its own.
        sink.add(frame(kFirst));
        QCOMPARE(downstream.messages.size(), 4);
        QCOMPARE(downstream.messages.last(), kFirst);
    }

    // Pins down the log of the slowest possible delivery. The 7-byte payload makes an 11-byte
    // frame, so 11 calls are expected: 3 without a full header, 1 completing it, 6 waiting for
    // payload and 1 finishing the message.
    void oneBytePerChunkLogsEachStep() {
        const QByteArray payload = R"({"a":1})";
        const QByteArray bytes = frame(payload);
        LogCapture log(LogLevel::Finest);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        for (char byte : bytes)
            sink.add(QByteArray(1, byte));

        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << "received 1 bytes"
                     << "not enough data for header";
        // The fourth byte completes the header, and the same call goes straight on to look for the
        // payload, finds none and waits.
        expected << "received 1 bytes"
                 << "received header"
                 << "payload size: 7"
                 << "not enough data for payload";
        for (int i = 0; i < payload.size() - 1; ++i)
            expected << "received 1 bytes"
                     << "not enough data for payload";
        expected << "received 1 bytes"
                 << "received full message";
        QCOMPARE(orbidMessages(log), expected);
        QCOMPARE(downstream.messages, QList<QByteArray>{payload});
    }

    void partialHeaderWaitsForNextChunk() {
        const QByteArray second = frame(kSecond);
        LogCapture log(LogLevel::Finest);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        // Two of the second header's four bytes arrive with the first frame. The finished frame
        // must be delivered at once, and the two bytes kept for the next call.
        sink.add(frame(kFirst) + second.left(2));
        QCOMPARE(downstream.messages, QList<QByteArray>{kFirst});
        QCOMPARE(orbidMessages(log).last(), QStringLiteral("not enough data for header"));

        sink.add(second.mid(2));
        QCOMPARE(downstream.messages, (QList<QByteArray>{kFirst, kSecond}));
    }

    void pendingLengthCarriesOverWithoutSecondHeaderRead() {
        const QByteArray second = frame(kSecond);
        // The header and half the payload: 4 + 28 / 2 = 18 of the frame's 32 bytes, leaving 14 for
        // the second chunk.
        const qsizetype split = 4 + kSecond.size() / 2;
        LogCapture log(LogLevel::Finest);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        sink.add(frame(kFirst) + second.left(split));
        QCOMPARE(downstream.messages, QList<QByteArray>{kFirst});
        QCOMPARE(orbidMessages(log).count(QStringLiteral("received header")), 2);
        QCOMPARE(orbidMessages(log).last(), QStringLiteral("not enough data for payload"));

        // Cleared so that the comparison below covers the second chunk alone. It expects "received
        // 14 bytes" and the full message, with no "received header": the length read earlier is
        // remembered and payload bytes are not mistaken for a new header.
        log.clear();
        sink.add(second.mid(split));
        QCOMPARE(downstream.messages, (QList<QByteArray>{kFirst, kSecond}));
        QCOMPARE(orbidMessages(log),
                 (QStringList{QStringLiteral("received %1 bytes").arg(second.size() - split),
                              QStringLiteral("received full message")}));
    }

    // An empty problem means that the exact wording is not checked. The rows that give one are
    // valid JSON of the wrong kind; the others fail in parsing.
    void rejectedFrameIsReportedOnceAndSkipped_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("problem");
        QTest::newRow("JSON array") << QByteArray("[1,2]")
                                    << QStringLiteral("the message is not a JSON object");
        QTest::newRow("JSON text") << QByteArray(R"("text")")
                                   << QStringLiteral("the message is not a JSON object");
        QTest::newRow("JSON null") << QByteArray("null")
                                   << QStringLiteral("the message is not a JSON object");
        // 0xC3 opens a two-byte character, but 0x28 cannot continue one.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"title\":\"\xC3\x28\"}") << QString();
        QTest::newRow("truncated JSON") << QByteArray(R"({"msgType":)") << QString();
        QTest::newRow("trailing content") << QByteArray(R"({} {})") << QString();
        // The header alone is the complete frame here. It has to be rejected like any other bad
        // payload, not waited on.
        QTest::newRow("zero length") << QByteArray() << QString();
    }
    void rejectedFrameIsReportedOnceAndSkipped() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, problem);
        LogCapture log(LogLevel::Severe);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        // The bad frame sits between two good ones: its length is still right, so the parser can
        // step over it and find the next frame.
        sink.add(frame(kFirst) + frame(payload) + frame(kSecond));

        QCOMPARE(downstream.messages, (QList<QByteArray>{kFirst, kSecond}));
        QCOMPARE(downstream.errorTypes, QStringList{QStringLiteral("InvalidMessage")});
        const QStringList severe = severeMessages(log);
        QCOMPARE(severe.size(), 2);
        QVERIFY(severe[0].startsWith(QStringLiteral("[ORBID] Failed to parse message body: ")));
        // The second log line repeats the first inside the exception's text. For "[1,2]" it reads
        // "[ORBID] Failed to parse message: InvalidMessage: Failed to parse message body: the
        // message is not a JSON object". The downstream error is the same from "InvalidMessage"
        // on.
        QCOMPARE(severe[1],
                 QStringLiteral("[ORBID] Failed to parse message: InvalidMessage: ") + severe[0].mid(8));
        QCOMPARE(downstream.errors[0], QStringLiteral("InvalidMessage: ") + severe[0].mid(8));
        if (!problem.isEmpty())
            QCOMPARE(severe[0], QStringLiteral("[ORBID] Failed to parse message body: ") + problem);

        // Later chunks do not bring the rejected frame back.
        sink.add(frame(kThird));
        QCOMPARE(downstream.messages.last(), kThird);
        QCOMPARE(downstream.errors.size(), 1);
    }

    // The length is read as a signed 32-bit number, so values from 0x80000000 up are negative. The
    // other two rows are positive but above the limit, one of them by a single byte.
    void impossibleLengthStopsReading_data() {
        QTest::addColumn<quint32>("rawLength");
        QTest::newRow("-1") << 0xFFFFFFFFu;
        QTest::newRow("most negative") << 0x80000000u;
        QTest::newRow("one above 256 MiB") << quint32(kMaxPayloadLength) + 1;
        QTest::newRow("largest positive") << 0x7FFFFFFFu;
    }
    // With a wrong length there is no telling where the next frame begins, so unlike a bad payload
    // this error is final. The frame completed before it must still be delivered.
    void impossibleLengthStopsReading() {
        QFETCH(quint32, rawLength);
        LogCapture log(LogLevel::Severe);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        // The header alone is enough: the sink must not wait for (or reserve) the declared bytes.
        sink.add(frame(kFirst) + header(rawLength));
        QCOMPARE(downstream.messages, QList<QByteArray>{kFirst});
        QCOMPARE(downstream.errorTypes, QStringList{QStringLiteral("InvalidFrameLength")});
        // The log shows the signed value: 0xFFFFFFFF appears as -1 and 0x80000000 as -2147483648.
        QCOMPARE(severeMessages(log),
                 QStringList{QStringLiteral("[ORBID] invalid payload length %1, closing the connection")
                                 .arg(qint32(rawLength))});

        // The stream cannot be trusted any more: nothing further is decoded or reported.
        sink.add(frame(kSecond));
        QCOMPARE(downstream.messages.size(), 1);
        QCOMPARE(downstream.errors.size(), 1);
    }

    // The counterpart to the row one above the limit: the limit itself is accepted. One payload
    // byte is enough to show that the parser waits instead of reporting an error.
    void largestAllowedLengthWaitsForPayload() {
        LogCapture log(LogLevel::Finest);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        sink.add(header(quint32(kMaxPayloadLength)) + "{");
        QVERIFY(downstream.errors.isEmpty());
        QCOMPARE(orbidMessages(log).last(), QStringLiteral("not enough data for payload"));
    }

    void errorAndCloseReachDownstream() {
        LogCapture log(LogLevel::Finest);
        RecordingSink downstream;
        OrbidKioskMessageParserSink sink(downstream);
        // Four header bytes and six of the payload, so the parser holds an unfinished frame when
        // the error and the close arrive. That remainder must not come out as a message.
        sink.add(frame(kFirst).left(10));
        sink.addError(FrameWriteException(QStringLiteral("connection reset")));
        QCOMPARE(downstream.errors, QStringList{QStringLiteral("FrameWriteException: connection reset")});
        sink.close();
        QCOMPARE(downstream.closed, 1);
        QVERIFY(downstream.messages.isEmpty());
        const QStringList lines = orbidMessages(log);
        QVERIFY(lines.contains(QStringLiteral("sink error: FrameWriteException: connection reset")));
        QCOMPARE(lines.last(), QStringLiteral("sink closed"));
    }

    void headerCountsUtf8Bytes_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QByteArray>("expectedHeader");
        // The envelope around a username of n bytes is 243 + n bytes long.
        QTest::newRow("300 bytes") << QString(57, u'x') << QByteArray::fromHex("0000012C");
        // 28 characters of two bytes plus one of a single byte are 57 bytes, so the header is the
        // same 300 (0x12C) as for 57 plain letters. Three four-byte characters give 243 + 12 =
        // 255, or 0xFF. Counting characters instead of bytes would fail both rows.
        QTest::newRow("two-byte characters") << QString(28, u'é') + u'x' << QByteArray::fromHex("0000012C");
        QTest::newRow("four-byte characters") << QString::fromUtf8("🎉🎉🎉") << QByteArray::fromHex("000000FF");
    }
    void headerCountsUtf8Bytes() {
        QFETCH(QString, username);
        QFETCH(QByteArray, expectedHeader);
        const QByteArray text = notificationsRequest(username).toJsonText();
        const QByteArray bytes = encodeFrame(text);
        QCOMPARE(bytes.left(4), expectedHeader);
        QCOMPARE(bytes.mid(4), text);
        QCOMPARE(qFromBigEndian<qint32>(bytes.constData()), text.size());
    }

    // ---- the writer against a real connection ----

    void concurrentSendsArriveWholeAndInOrder() {
        // Declared first because the writer uses its client socket and must not outlive it.
        Connection connection;
        FrameWriter writer(*connection.client);
        RecordingSink received;
        OrbidKioskMessageParserSink sink(received);
        QObject::connect(connection.server, &QIODevice::readyRead,
                         [&] { sink.add(connection.server->readAll()); });

        // A big frame first, so the second send is requested while the first is still flushing.
        const MsgWrapper big = notificationsRequest(QString(8'000'000, u'a'));
        MsgWrapper small;
        small.msgType = MsgType::clientStatusReq;
        small.clientStatusReq = ClientStatusRequest{2};
        // A QCoro task starts running when it is called, not when it is awaited, so both sends are
        // under way before the first waitFor. The big payload has 8,000,243 bytes; were the writer
        // to let the small frame in before all of it was handed over, the parser would find
        // neither message intact.
        QCoro::Task<QString> first = failureOf(writer.send(big));
        QCoro::Task<QString> second = failureOf(writer.send(small));
        QCOMPARE(QCoro::waitFor(first), QString());
        QCOMPARE(QCoro::waitFor(second), QString());
        // A finished send says nothing about the other end having read it all, so the arrival is
        // waited for separately.
        QTRY_COMPARE(received.messages.size(), 2);
        QCOMPARE(received.messages[0], big.toJsonText());
        QCOMPARE(received.messages[1], small.toJsonText());
        QVERIFY(received.errors.isEmpty());
    }

    void sendOnClosedSocketFails() {
        Connection connection;
        FrameWriter writer(*connection.client);
        // Drops the connection at once, without a closing handshake, so the send meets a socket
        // that is already unconnected. It must end with an exception rather than wait for a flush
        // that cannot happen.
        connection.client->abort();
        MsgWrapper verify;
        verify.msgType = MsgType::verifyReq;
        QCOMPARE(QCoro::waitFor(failureOf(writer.send(verify))), QStringLiteral("FrameWriteException"));
    }

    // Covers a connection lost while a send is waiting for its bytes to leave, where the writer
    // has to notice the disconnect in order to end at all.
    void peerClosingDuringFlushFailsTheSend() {
        Connection connection;
        // Small buffers on both sides and a peer that takes in no more than its buffer: the flush
        // cannot finish, however fast or slow this machine runs (left to themselves, the system's
        // buffers on the loopback grow to tens of megabytes, and Qt reads without limit).
        connection.server->setReadBufferSize(64 * 1024);
        connection.server->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
        connection.client->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
        FrameWriter writer(*connection.client);
        // Far more than those buffers.
        const MsgWrapper big = notificationsRequest(QString(64'000'000, u'a'));
        QCoro::Task<QString> sending = failureOf(writer.send(big));
        // The send has already started when the timer is set, and it cannot finish against the
        // full buffers, so the abort after 200 ms falls into the middle of the flush.
        QTimer::singleShot(200, connection.server, [&] { connection.server->abort(); });
        QCOMPARE(QCoro::waitFor(sending), QStringLiteral("FrameWriteException"));
    }

private:
    // A connected socket pair on 127.0.0.1.
    struct Connection {
        Connection() {
            // With no port given the system picks a free one, which serverPort() then tells the
            // client; tests running side by side do not compete for a fixed port.
            QVERIFY(listener.listen(QHostAddress::LocalHost));
            // The listener is the parent of this socket, and of the accepted one as Qt arranges
            // it, so both go when the listener member is destroyed and the raw pointers need no
            // cleanup.
            client = new QTcpSocket(&listener);
            client->connectToHost(QHostAddress::LocalHost, listener.serverPort());
            QVERIFY(client->waitForConnected(5000));
            QVERIFY(listener.waitForNewConnection(5000));
            server = listener.nextPendingConnection();
        }
        QTcpServer listener;
        QTcpSocket* client = nullptr;
        QTcpSocket* server = nullptr;
    };
};

// Sockets, timers and waitFor need an event loop but no windows, so a core application is enough
// and the test runs without a display.
QTEST_GUILESS_MAIN(TestMessageFraming)
#include "tst_message_framing.moc"
