#include "api/desktop/message_parser.h"

#include <QtEndian>
#include <utility>

namespace kiosk {

qint32 readFrameLength(QByteArrayView header) {
    Q_ASSERT(header.size() == kFrameHeaderSize);
    return qFromBigEndian<qint32>(header.data());
}

QByteArray encodeFrame(QByteArrayView payload) {
    QByteArray frame(kFrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<qint32>(qint32(payload.size()), frame.data());
    frame.append(payload);
    return frame;
}

// ---- OrbidKioskMessageParser ----

OrbidKioskMessageParser::OrbidKioskMessageParser()
    : m_log(getPrefixLogger(QStringLiteral("[ORBID] "))), m_parser(size_t(kMaxPayloadLength)) {}

qint32 OrbidKioskMessageParser::parseHeader(QByteArrayView header) {
    const qint32 length = readFrameLength(header);
    m_log.v([&] { return QStringLiteral("payload size: %1").arg(length); });
    return length;
}

simdjson::dom::object parseMessageObject(simdjson::dom::parser& parser, QByteArrayView payload) {
    QString problem;
    simdjson::dom::element root;
    // The caller guarantees readable padding after the payload, so the parser reads it in place.
    const auto error =
        parser.parse(reinterpret_cast<const uint8_t*>(payload.data()), size_t(payload.size()), false).get(root);
    if (error != simdjson::SUCCESS)
        problem = QString::fromLatin1(simdjson::error_message(error));
    else if (!root.is_object())
        problem = QStringLiteral("the message is not a JSON object");
    if (!problem.isEmpty())
        throw InvalidMessage(QStringLiteral("Failed to parse message body: ") + problem);
    return root.get_object().value_unsafe();
}

simdjson::dom::object OrbidKioskMessageParser::parseMessage(qint32 length, QByteArrayView payload) {
    Q_ASSERT(payload.size() == length);
    try {
        return parseMessageObject(m_parser, payload);
    } catch (const InvalidMessage& error) {
        m_log.e(error.message());
        throw;
    }
}

qint32 OrbidFrameParser::parseHeader(QByteArrayView header) {
    const qint32 length = readFrameLength(header);
    m_log.v([&] { return QStringLiteral("payload size: %1").arg(length); });
    return length;
}

QByteArray OrbidFrameParser::parseMessage(qint32 length, QByteArrayView payload) {
    Q_ASSERT(payload.size() == length);
    QByteArray copy;
    copy.reserve(length + payloadPadding);
    copy.append(payload);
    return copy;
}

OrbidFrameParserSink::OrbidFrameParserSink(OrbidFrameSink& downstream)
    : MessageParserSink(downstream, OrbidFrameParser(), getPrefixLogger(QStringLiteral("[ORBID] "))) {}

OrbidKioskMessageParserSink::OrbidKioskMessageParserSink(OrbidMessageSink& downstream)
    : MessageParserSink(downstream, OrbidKioskMessageParser(), getPrefixLogger(QStringLiteral("[ORBID] "))) {}

// ---- FrameWriter ----

FrameWriter::FrameWriter(QAbstractSocket& socket, QObject* parent) : QObject(parent), m_socket(&socket) {
    connect(&socket, &QIODevice::bytesWritten, this, [this](qint64 bytes) {
        m_flushedBytes += bytes;
        wakeWaiters();
    });
    connect(&socket, &QAbstractSocket::errorOccurred, this, [this] { fail(m_socket->errorString()); });
    connect(&socket, &QAbstractSocket::disconnected, this,
            [this] { fail(QStringLiteral("the connection was closed")); });
}

void FrameWriter::fail(const QString& reason) {
    if (!m_failure)
        m_failure = reason;
    wakeWaiters();
}

void FrameWriter::wakeWaiters() {
    // Not resumed inside the socket's signal: a send that fails may close or drop the socket. (QCoro
    // 0.8's signal awaiter is not used: it resumes once per queued emission, also after the first
    // resumption has finished the coroutine.)
    if (m_wakeScheduled || m_waiters.empty())
        return;
    m_wakeScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_wakeScheduled = false;
            for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
                waiter.resume();
        },
        Qt::QueuedConnection);
}

QCoro::Task<> FrameWriter::send(const MsgWrapper& message) {
    return writeFrame(encodeFrame(message.toJsonText()));
}

QCoro::Task<> FrameWriter::writeFrame(QByteArray frame) {
    if (!m_failure && (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState))
        m_failure = QStringLiteral("the socket is not connected");
    if (m_failure)
        throw FrameWriteException(*m_failure);
    // One write call per frame: the socket buffers it whole, so frames queue up and never interleave.
    if (m_socket->write(frame) != frame.size())
        throw FrameWriteException(m_socket->errorString());
    m_queuedBytes += frame.size();
    const qint64 frameEnd = m_queuedBytes;
    while (m_flushedBytes < frameEnd) {
        if (m_failure)
            throw FrameWriteException(*m_failure);
        co_await ProgressAwaiter{*this};
    }
}

} // namespace kiosk
