// The native channel between the host's end and the app's end, through the C boundary, and the
// app's answer to the host's calls on a real window.

#include "common/log_capture.h"
#include "host_channel.h"
#include "services/window/desktop_window_manager.h"
#include "services/platform/desktop_platform_service.h"
#include "services/platform/native_channel.h"
#include "services/platform/native_message_codec.h"

#include <QProcess>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

using namespace kiosk;

namespace {

// Exercises a byte-message channel in both directions within one process: the app calls the host,
// and the host calls the app, each through an endpoint that is a context pointer plus a C send
// function. App calls are coroutines, so outcomeOf turns their result or exception into plain data
// that a table row can be compared with. Host calls go through callThrough, and describeReply
// turns the reply bytes into one line of text. Two local endpoints replace or wrap the host to
// control the reply bytes and the moment they arrive. Both carry a bare pointer to their object,
// which must outlive every channel built on them.
const QString channelName = QStringLiteral(KIOSK_NATIVE_CHANNEL_NAME);

// How an asynchronous call ended: its value, or the text form of its exception.
struct Outcome {
    // Stays an invalid QVariant when the call failed, which is why the failure rows expect
    // QVariant(). In the same way, error stays empty on success.
    QVariant value;
    QString error;
};

// The task is taken by value so that the coroutine frame owns it until it finishes. Only
// KioskException becomes an error text; any other exception type passes through. T cannot be void,
// because the result is stored in a variable.
template <typename T> QCoro::Task<Outcome> outcomeOf(QCoro::Task<T> task) {
    // waitFor never returns for a task that throws, so the exception is caught in here.
    try {
        T value = co_await std::move(task);
        co_return Outcome{QVariant::fromValue(value), {}};
    } catch (const KioskException& error) {
        co_return Outcome{{}, error.toString()};
    }
}

// Stands between the app and a real endpoint and hands each reply back on a later turn of the
// event loop, as an asynchronous host would.
struct DeferringEndpoint {
    KioskNativeEndpoint target;

    // Keeps the caller's reply function and context while a call is under way. It lives on the
    // heap because send can return before the reply is passed on. The timer in later deletes it,
    // so the target must reply exactly once per call.
    struct Forward {
        KioskNativeReplyFunction reply;
        void* replyContext;
    };

    KioskNativeEndpoint endpoint() { return {this, &DeferringEndpoint::send}; }

    static void send(void* context, const char* channel, const unsigned char* message, size_t size,
                     KioskNativeReplyFunction reply, void* replyContext) {
        auto* self = static_cast<DeferringEndpoint*>(context);
        auto* forward = new Forward{reply, replyContext};
        // The target gets later and the Forward in place of the caller's own pair, so its reply
        // comes back here first.
        self->target.send(self->target.context, channel, message, size, &DeferringEndpoint::later, forward);
    }
    static void later(void* context, const unsigned char* reply, size_t size) {
        auto* forward = static_cast<Forward*>(context);
        // A deep copy, because the timer runs after this function has returned and the target's
        // buffer may be gone by then. An empty reply stays empty, with size 0.
        const QByteArray bytes(reinterpret_cast<const char*>(reply), qsizetype(size));
        // A zero timer fires only when the event loop runs, so whoever waits for the reply must
        // keep the loop turning.
        QTimer::singleShot(0, [forward, bytes] {
            forward->reply(forward->replyContext, reinterpret_cast<const unsigned char*>(bytes.constData()),
                           size_t(bytes.size()));
            delete forward;
        });
    }
};

// A host that answers every call with the same bytes.
struct CannedHost {
    QByteArray reply;
    KioskNativeEndpoint endpoint() { return {this, &CannedHost::send}; }
    static void send(void* context, const char*, const unsigned char*, size_t, KioskNativeReplyFunction reply,
                     void* replyContext) {
        // The reply is made before send returns, straight from the member's buffer, so the
        // receiver must copy whatever it wants to keep.
        const QByteArray& bytes = static_cast<CannedHost*>(context)->reply;
        reply(replyContext, reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    }
};

// Sends one encoded call through an endpoint as the host would and returns the reply bytes.
std::optional<QByteArray> callThrough(KioskNativeEndpoint endpoint, const char* channel, const QByteArray& message) {
    // The optional separates no reply at all from an empty reply, which is a valid answer meaning
    // not implemented.
    std::optional<QByteArray> reply;
    // The lambda captures nothing, so it converts to the C function pointer, and the result
    // travels through the context instead. That context is a local variable, so the endpoint must
    // reply before send returns; a DeferringEndpoint would write to it too late.
    endpoint.send(
        endpoint.context, channel, reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()),
        [](void* context, const unsigned char* bytes, size_t size) {
            *static_cast<std::optional<QByteArray>*>(context) =
                QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
        },
        &reply);
    return reply;
}

// A reply in words: "success: <value or null>", "error: <code> <message>", "not implemented".
QString describeReply(const QByteArray& bytes) {
    const std::optional<native_codec::Reply> reply = native_codec::decodeReply(bytes);
    if (!reply)
        return QStringLiteral("undecodable");
    switch (reply->kind) {
    case native_codec::Reply::Kind::success:
        // An invalid QVariant stands for a null result and is spelled out, so that it differs from
        // an empty string. A reply holding 42 reads "success: 42".
        return QStringLiteral("success: ") + (reply->result.isValid() ? reply->result.toString() : "null");
    case native_codec::Reply::Kind::error:
        return QStringLiteral("error: ") + reply->errorCode + QLatin1Char(' ') + reply->errorMessage;
    case native_codec::Reply::Kind::notImplemented:
        break;
    }
    return QStringLiteral("not implemented");
}

// Asks the id command, a source independent of the host under test. If the command cannot run or
// prints nothing, the result is an empty string, which callers have to check for.
QString loginNameFromTheSystem() {
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    id.waitForFinished();
    return QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
}

} // namespace

class TestNativeChannel : public QObject {
    Q_OBJECT

private slots:
    void appCallsHost_data();
    void appCallsHost();
    void platformServiceReadsReply_data();
    void platformServiceReadsReply();
    void hostCallsApp_data();
    void hostCallsApp();
    void aCallBeforeTheHandlerReachesIt();
    void hostInvokesShowMainWindow();
    void hostAnswersOnlyItsChannel_data();
    void hostAnswersOnlyItsChannel();
};

void TestNativeChannel::appCallsHost_data() {
    QTest::addColumn<bool>("deferredReply");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("expectedValue");
    QTest::addColumn<QString>("expectedError");

    const QString loginName = loginNameFromTheSystem();
    // Without a name the login rows would compare against an empty string, so the function stops
    // before adding them.
    QVERIFY(!loginName.isEmpty());
    const QString notImplemented = QStringLiteral(
        "NativeMethodNotImplementedException: No implementation found for method getBatteryLevel on channel "
        "com.velbrook/kiosk2/native");
    // Two timings times two methods give four rows, for example "login name, answered later". The
    // expected results are the same for both timings.
    for (const bool deferred : {false, true}) {
        const char* timing = deferred ? "later" : "at once";
        QTest::addRow("login name, answered %s", timing)
            << deferred << QStringLiteral("getLoggedInUserName") << QVariant(loginName) << QString();
        QTest::addRow("unknown method, answered %s", timing)
            << deferred << QStringLiteral("getBatteryLevel") << QVariant() << notImplemented;
    }
}

void TestNativeChannel::appCallsHost() {
    QFETCH(bool, deferredReply);
    QFETCH(QString, method);
    QFETCH(QVariant, expectedValue);
    QFETCH(QString, expectedError);

    // The declaration order matters: locals are destroyed in reverse, so the channel goes before
    // the endpoints it was given.
    host::HostChannel host;
    DeferringEndpoint deferring{host.endpoint()};
    NativeChannel channel(channelName, deferredReply ? deferring.endpoint() : host.endpoint());

    // waitFor runs an event loop until the task ends, which is what lets the deferred reply's
    // timer fire.
    const Outcome outcome = QCoro::waitFor(outcomeOf(channel.invokeMethod(method)));
    // The error is compared first, so an unexpected exception shows its text instead of just a
    // missing value.
    QCOMPARE(outcome.error, expectedError);
    QCOMPARE(outcome.value, expectedValue);

    if (method == QLatin1String("getLoggedInUserName")) {
        DesktopPlatformService service(channel);
        const Outcome viaService = QCoro::waitFor(outcomeOf(service.getLoggedInUserName()));
        QCOMPARE(viaService.error, QString());
        QCOMPARE(viaService.value, expectedValue);
    }
}

void TestNativeChannel::platformServiceReadsReply_data() {
    QTest::addColumn<QByteArray>("hostReply");
    QTest::addColumn<QVariant>("expectedValue");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("text") << native_codec::encodeSuccessReply(QStringLiteral("alice")) << QVariant(QStringLiteral("alice"))
                          << QString();
    // The reply decodes well but holds a number, so the rejection comes from the check on the
    // value's type, not from the decoder.
    QTest::newRow("no text") << native_codec::encodeSuccessReply(42) << QVariant()
                             << QStringLiteral("NativeChannelException(bad-reply, getLoggedInUserName answered no text)");
    QTest::newRow("host error") << native_codec::encodeErrorReply(QStringLiteral("no-user"), QStringLiteral("no entry"))
                                << QVariant() << QStringLiteral("NativeChannelException(no-user, no entry)");
    QTest::newRow("not implemented") << QByteArray() << QVariant()
                                     << QStringLiteral("NativeMethodNotImplementedException: No implementation found "
                                                       "for method getLoggedInUserName on channel "
                                                       "com.velbrook/kiosk2/native");
    QTest::newRow("garbage") << QByteArray("\x07zz", 3) << QVariant()
                             << QStringLiteral("NativeChannelException(bad-reply, The reply to getLoggedInUserName "
                                               "could not be decoded)");
    // A valid reply followed by one extra byte must be refused as a whole rather than read as
    // "alice".
    QTest::newRow("trailing bytes") << native_codec::encodeSuccessReply(QStringLiteral("alice")) + "x" << QVariant()
                                    << QStringLiteral("NativeChannelException(bad-reply, The reply to "
                                                      "getLoggedInUserName could not be decoded)");
}

void TestNativeChannel::platformServiceReadsReply() {
    QFETCH(QByteArray, hostReply);
    QFETCH(QVariant, expectedValue);
    QFETCH(QString, expectedError);

    CannedHost host{hostReply};
    NativeChannel channel(channelName, host.endpoint());
    DesktopPlatformService service(channel);
    const Outcome outcome = QCoro::waitFor(outcomeOf(service.getLoggedInUserName()));
    QCOMPARE(outcome.error, expectedError);
    QCOMPARE(outcome.value, expectedValue);
}

void TestNativeChannel::hostCallsApp_data() {
    // handler: "none", "window" (the app's own, on a hidden window) or "throws".
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<QString>("expectedReply");

    const QByteArray ours(KIOSK_NATIVE_CHANNEL_NAME);
    QTest::newRow("showMainWindow shows the window")
        << "window" << ours << "showMainWindow" << true << "success: null";
    // Once a handler is installed, an unknown method still counts as answered: the reply is a null
    // success, unlike the "not implemented" of the next two rows.
    QTest::newRow("unknown method: nothing happens, empty reply")
        << "window" << ours << "somethingElse" << false << "success: null";
    QTest::newRow("no handler yet: not implemented") << "none" << ours << "showMainWindow" << false
                                                     << "not implemented";
    QTest::newRow("other channel: not implemented")
        << "window" << QByteArray("com.velbrook/other") << "showMainWindow" << false << "not implemented";
    // The exception's text becomes the message under the code "error", so describeReply gives
    // "error: " + "error" + " " + "broken window".
    QTest::newRow("handler fails: error reply")
        << "throws" << ours << "showMainWindow" << false << "error: error broken window";
}

void TestNativeChannel::hostCallsApp() {
    QFETCH(QString, handler);
    QFETCH(QByteArray, channel);
    QFETCH(QString, method);
    QFETCH(bool, windowShown);
    QFETCH(QString, expectedReply);

    host::HostChannel host;
    NativeChannel app(channelName, host.endpoint());
    QQuickWindow window;
    if (handler == QLatin1String("window")) {
        installHostChannelHandler(&app, &window);
    } else if (handler == QLatin1String("throws")) {
        app.setMethodCallHandler([](const QString&, const QVariant&) -> QVariant {
            throw std::runtime_error("broken window");
        });
    }

    test::LogCapture log;
    const std::optional<QByteArray> replyBytes =
        callThrough(app.endpoint(), channel.constData(), native_codec::encodeMethodCall(method, QVariant()));
    QVERIFY2(replyBytes, "the app must answer before returning");
    QCOMPARE(describeReply(*replyBytes), expectedReply);
    QCOMPARE(window.isVisible(), windowShown);
    // Counting the lines, rather than looking for one, also catches a request that is handled
    // twice.
    QCOMPARE(log.lines().filter(QStringLiteral(" INFO Kiosk - [main] Showing the window at the host's request")).size(),
             windowShown ? 1 : 0);
}

// A second launch may ask for the window while it still loads: the call waits for the handler.
void TestNativeChannel::aCallBeforeTheHandlerReachesIt() {
    host::HostChannel host;
    NativeChannel app(channelName, host.endpoint());
    host.connectApp(app.endpoint());
    host.invokeAppMethod(QStringLiteral("showMainWindow"));
    QQuickWindow window;
    QVERIFY(!window.isVisible());
    // Installing the handler delivers the waiting call itself: no event loop turn lies between
    // this line and the check below.
    installHostChannelHandler(&app, &window);
    QVERIFY(window.isVisible());
    // Delivered once: a later handler gets nothing of it again.
    window.hide();
    installHostChannelHandler(&app, &window);
    QVERIFY(!window.isVisible());
}

void TestNativeChannel::hostInvokesShowMainWindow() {
    host::HostChannel host;
    host.invokeAppMethod(QStringLiteral("showMainWindow")); // before the app is connected: dropped

    NativeChannel app(channelName, host.endpoint());
    QQuickWindow window;
    installHostChannelHandler(&app, &window);
    // The handler alone changes nothing; the window appears only after connectApp gives the host
    // an endpoint to call.
    QVERIFY(!window.isVisible());
    host.connectApp(app.endpoint());
    host.invokeAppMethod(QStringLiteral("showMainWindow"));
    QVERIFY(window.isVisible());
}

void TestNativeChannel::hostAnswersOnlyItsChannel_data() {
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expectedReply");

    const QByteArray ours(KIOSK_NATIVE_CHANNEL_NAME);
    const QByteArray loginCall = native_codec::encodeMethodCall(QStringLiteral("getLoggedInUserName"), {});
    QTest::newRow("login name") << ours << loginCall << "success: " + loginNameFromTheSystem();
    QTest::newRow("other channel") << QByteArray("com.velbrook/other") << loginCall << "not implemented";
    QTest::newRow("undecodable call") << ours << QByteArray("\x01\x02", 2) << "error: bad-call The call could not be decoded";
    // The NUL is appended as a char, which adds one byte. As the string literal "\0" it would add
    // nothing, and the call would stay valid.
    QTest::newRow("call with trailing bytes") << ours << loginCall + '\0'
                                              << "error: bad-call The call could not be decoded";
}

void TestNativeChannel::hostAnswersOnlyItsChannel() {
    QFETCH(QByteArray, channel);
    QFETCH(QByteArray, message);
    QFETCH(QString, expectedReply);

    host::HostChannel host;
    const std::optional<QByteArray> replyBytes = callThrough(host.endpoint(), channel.constData(), message);
    QVERIFY(replyBytes);
    QCOMPARE(describeReply(*replyBytes), expectedReply);
}

// Creates the GUI application object that QQuickWindow needs, which a guiless main would not
// provide.
QTEST_MAIN(TestNativeChannel)
#include "tst_native_channel.moc"
