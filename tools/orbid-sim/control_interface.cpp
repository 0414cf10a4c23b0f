/*
 * Turns text lines into calls on the device simulator, the kiosk server and the optional
 * management server. Lines arrive from sockets on the control port and from standard input; both
 * feed execute(), which splits off the command word, parses the arguments and returns a one-line
 * answer. Sockets get that answer written back, while for standard input it shows up only in the
 * log. Where a called object can refuse, it returns the problem as a string, and an empty string
 * becomes "ok". Input is handled in event-loop callbacks, so nothing is read without a running
 * event loop.
 */
#include "control_interface.h"

#include "sim_log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <unistd.h>

namespace orbidsim {
namespace {

const QString kOk = QStringLiteral("ok");

QString failure(const QString& reason) {
    return QStringLiteral("error: ") + reason;
}

QString answerFor(const QString& problem) {
    return problem.isEmpty() ? kOk : failure(problem);
}

// Exact lower-case match only; nullopt keeps a typo apart from "off", so callers can refuse it
// instead of switching something off.
std::optional<bool> parseSwitch(const QString& text) {
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// Splits off the first word; the rest keeps its inner spaces (error texts, JSON).
std::pair<QString, QString> splitWord(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {trimmed, QString()};
    // Trimming the remainder as well drops extra spaces between the two words: "stall  12   on"
    // gives "stall" and "12   on". Only a space separates, so a tab stays inside the word.
    return {trimmed.left(space), trimmed.mid(space + 1).trimmed()};
}

// Also reads millisecond values. The flag is what tells a real 0 from text that is no int, since
// toInt() returns 0 for both.
std::optional<int> parseId(const QString& text) {
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    return isNumber ? std::optional<int>(id) : std::nullopt;
}

const QString kHelp = QStringLiteral(
    "commands: lock|missing|enrolled|connected on|off; drop; flap <ms>|<min>-<max>|off; "
    "peer normal|accept-close|bad-header; listen on|off; "
    "outcome <revisionId> <STATUS> [error text]; status <revisionId> <STATUS>; stall <revisionId> on|off; "
    "progress <revisionId> <0..1>; notify add <json>; "
    "notify expire|withdraw <messageId>; client-status <key> <json value>; "
    "web <endpoint>|* ok|locked|error [detail]|error-html|malformed|not-object|slow <ms>; state; quit");

} // namespace

// The handlers are set up here, although nothing arrives until listen() succeeds. The device and
// the kiosk server are kept by reference and must outlive this object.
ControlInterface::ControlInterface(DeviceSimulator& device, KioskServer& kioskServer,
                                   ManagementServer* managementServer, QObject* parent)
    : QObject(parent), m_device(device), m_kioskServer(kioskServer), m_managementServer(managementServer) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // The socket is deleted once the peer leaves; deleteLater waits for the event loop, as
            // the socket is still emitting its own signal at that point.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A partial line stays in the socket's buffer until its newline comes, and several
                // lines arriving together are each answered in order.
                while (socket->canReadLine()) {
                    socket->write(execute(QString::fromUtf8(socket->readLine())).toUtf8() + '\n');
                    socket->flush();
                }
            });
        }
    });
}

bool ControlInterface::listen(quint16 port, QString* error) {
    // Loopback only: whoever reaches this port controls the simulated device.
    if (!m_server.listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(m_server.errorString());
        return false;
    }
    return true;
}

void ControlInterface::readStandardInput() {
    m_stdinNotifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(m_stdinNotifier.get(), &QSocketNotifier::activated, this, [this] {
        char chunk[4096];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // At end of input the descriptor stays readable, so an enabled notifier would fire again
        // and again.
        if (count <= 0) {
            // End of input (or a closed terminal): the control port keeps working.
            m_stdinNotifier->setEnabled(false);
            return;
        }
        // Bytes are collected undecoded, so a UTF-8 character or a line split across two reads is
        // put together before fromUtf8() sees it.
        m_stdinBuffer.append(chunk, count);
        qsizetype end;
        while ((end = m_stdinBuffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_stdinBuffer.left(end));
            m_stdinBuffer.remove(0, end + 1);
            if (!line.trimmed().isEmpty())
                execute(line);
        }
    });
}

QString ControlInterface::execute(const QString& line) {
    const auto [command, arguments] = splitWord(line);
    QString answer;
    if (command == QLatin1String("lock") || command == QLatin1String("missing") ||
        command == QLatin1String("enrolled") || command == QLatin1String("connected")) {
        const std::optional<bool> on = parseSwitch(arguments);
        if (!on) {
            answer = failure(QStringLiteral("expected on or off"));
        } else {
            // "enrolled" and "connected" are themselves state keys and pass straight through;
            // "lock" writes the boolean lockedStatus, and "missing" writes a word, "Missing" or
            // "Tracked", to trackingState.
            if (command == QLatin1String("lock"))
                m_device.setStateValue(QStringLiteral("lockedStatus"), *on);
            else if (command == QLatin1String("missing"))
                m_device.setStateValue(QStringLiteral("trackingState"), *on ? "Missing" : "Tracked");
            else
                m_device.setStateValue(command, *on);
            answer = kOk;
        }
    } else if (command == QLatin1String("drop")) {
        m_kioskServer.dropConnections();
        answer = kOk;
    } else if (command == QLatin1String("flap")) {
        // "<ms>" or "<min>-<max>" (each interval drawn anew from the range) or "off".
        const QStringList bounds = arguments.split(u'-');
        // "500-1500" gives low 500 and high 1500; "500" alone gives 500 for both; "off" gives 0
        // for both. A leading minus, as in "-5", leaves an empty first part that parseId()
        // refuses.
        const std::optional<int> low = arguments == QLatin1String("off") ? 0 : parseId(bounds.first());
        const std::optional<int> high = bounds.size() == 2 ? parseId(bounds.last()) : low;
        if (bounds.size() > 2 || !low || !high || *low < 0 || *high < *low) {
            answer = failure(QStringLiteral("expected a number of milliseconds, a range <min>-<max> or off"));
        } else {
            m_kioskServer.setFlapInterval(*low, *high);
            answer = kOk;
        }
    } else if (command == QLatin1String("peer")) {
        if (arguments == QLatin1String("normal"))
            m_kioskServer.setPeerMode(PeerMode::normal);
        else if (arguments == QLatin1String("accept-close"))
            m_kioskServer.setPeerMode(PeerMode::acceptClose);
        else if (arguments == QLatin1String("bad-header"))
            m_kioskServer.setPeerMode(PeerMode::badHeader);
        // This list must name the same words as the branches above; a word missing from both
        // leaves the peer mode unchanged and answers an error.
        answer = answerFor(QStringList{"normal", "accept-close", "bad-header"}.contains(arguments)
                               ? QString()
                               : QStringLiteral("expected normal, accept-close or bad-header"));
    } else if (command == QLatin1String("listen")) {
        const std::optional<bool> on = parseSwitch(arguments);
        QString problem;
        if (!on)
            problem = QStringLiteral("expected on or off");
        else
            m_kioskServer.setListening(*on, &problem);
        answer = answerFor(problem);
    } else if (command == QLatin1String("outcome") || command == QLatin1String("status")) {
        // In "outcome 12 INSTALLED disk full" the second split leaves "disk full" whole as the
        // error text. "status" shares the parsing but refuses such a remainder.
        const auto [idText, rest] = splitWord(arguments);
        const auto [status, errorText] = splitWord(rest);
        const std::optional<int> revisionId = parseId(idText);
        if (!revisionId || status.isEmpty())
            answer = failure(QStringLiteral("expected <revisionId> <STATUS>"));
        else if (command == QLatin1String("outcome"))
            answer = answerFor(m_device.scriptOutcome(*revisionId, {status, errorText}));
        else if (!errorText.isEmpty())
            answer = failure(QStringLiteral("status takes no error text"));
        else
            answer = answerFor(m_device.setFilesetStatus(*revisionId, status));
    } else if (command == QLatin1String("stall")) {
        const auto [idText, switchText] = splitWord(arguments);
        const std::optional<int> revisionId = parseId(idText);
        const std::optional<bool> on = parseSwitch(switchText);
        if (!revisionId || !on)
            answer = failure(QStringLiteral("expected <revisionId> on|off"));
        else
            answer = answerFor(m_device.setStalled(*revisionId, *on));
    } else if (command == QLatin1String("progress")) {
        const auto [idText, valueText] = splitWord(arguments);
        const std::optional<int> revisionId = parseId(idText);
        bool isNumber = false;
        const double progress = valueText.toDouble(&isNumber);
        if (!revisionId || !isNumber)
            answer = failure(QStringLiteral("expected <revisionId> <progress>"));
        else
            answer = answerFor(m_device.setFilesetProgress(*revisionId, progress));
    } else if (command == QLatin1String("notify")) {
        answer = executeNotify(arguments);
    } else if (command == QLatin1String("client-status")) {
        const auto [key, valueText] = splitWord(arguments);
        // Wrapping in a list lets any JSON value through Qt's object-or-array parser.
        const QJsonDocument document = QJsonDocument::fromJson("[" + valueText.toUtf8() + "]");
        // An empty value yields a list of 0 and "1,2" a list of 2, so the size check demands
        // exactly one value; text that doesn't parse gives a document that is no array.
        if (key.isEmpty() || !document.isArray() || document.array().size() != 1) {
            answer = failure(QStringLiteral("expected <key> <json value>"));
        } else {
            m_device.setClientStatusValue(key, document.array().first());
            answer = kOk;
        }
    } else if (command == QLatin1String("web")) {
        const auto [endpoint, mode] = splitWord(arguments);
        if (!m_managementServer)
            answer = failure(
                QStringLiteral("no HTTPS server (start with --server-cert, --server-key, --client-ca)"));
        else
            answer = answerFor(m_managementServer->setMode(endpoint, mode));
    } else if (command == QLatin1String("state")) {
        m_kioskServer.resendState();
        answer = kOk;
    } else if (command == QLatin1String("help")) {
        answer = kOk;
        // The text goes to the log, so a control-port client receives just "ok".
        logLine(kHelp);
    } else if (command == QLatin1String("quit")) {
        // Quitting is queued for the event loop, so this call can still log and return its answer
        // first.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        answer = kOk;
    } else {
        answer = failure(QStringLiteral("unknown command \"%1\"").arg(command));
    }
    // The standard input reader discards the returned answer, so this line is where its user sees
    // the result.
    logLine(QStringLiteral("control: %1 -> %2").arg(line.trimmed(), answer));
    return answer;
}

// "add" is handled first since its remainder is JSON, while the other actions need a numeric id.
// The id is checked before the action name, so "notify foo" yields the usage error and "notify foo
// 3" the unknown-action one.
QString ControlInterface::executeNotify(const QString& arguments) {
    const auto [action, rest] = splitWord(arguments);
    if (action == QLatin1String("add")) {
        const QJsonDocument document = QJsonDocument::fromJson(rest.toUtf8());
        if (!document.isObject())
            return failure(QStringLiteral("expected a JSON object"));
        m_device.addNotification(document.object());
        return kOk;
    }
    const std::optional<int> messageId = parseId(rest);
    if (!messageId)
        return failure(
            QStringLiteral("expected notify add <json> | expire <messageId> | withdraw <messageId>"));
    if (action == QLatin1String("expire"))
        return answerFor(m_device.expireNotification(*messageId));
    if (action == QLatin1String("withdraw"))
        return answerFor(m_device.withdrawNotification(*messageId));
    return failure(QStringLiteral("unknown notify action \"%1\"").arg(action));
}

} // namespace orbidsim
