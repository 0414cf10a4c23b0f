// Framing on the daemon link: each message is a 4-byte big-endian signed payload length followed by
// that many bytes of UTF-8 JSON (one object).
//
// Reading, one sink per connection (it owns the JSON parser and the partial frame):
//   class Session : public OrbidMessageSink {
//       void onMessage(const simdjson::dom::object& o) override;  // o is valid during the call only
//       void onError(const KioskException& e) override;           // InvalidMessage: that frame was
//                                                                  // dropped, reading goes on;
//                                                                  // InvalidFrameLength: close the socket
//       void onClosed() override;
//   };
//   OrbidKioskMessageParserSink sink(session);
//   sink.add(socket.readAll()); ... sink.addError(error); ... sink.close();
// Handlers must not throw and must not destroy the sink; they run inside add().
// The session reads with OrbidFrameParserSink instead, which hands on each whole payload undecoded
// (onMessage(const QByteArray&)) for its decode thread (decode_worker.h).
//
// Writing, one writer per socket; every write to the socket goes through it:
//   FrameWriter writer(socket);
//   co_await writer.send(msg);   // queued behind earlier frames; throws FrameWriteException
#pragma once

#include "api/desktop/orbid_protocol.h"
#include "utils/kiosk_exception.h"
#include "utils/logging/logger.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <concepts>
#include <coroutine>
#include <optional>
#include <qcoro/qcorotask.h>
#include <simdjson.h>
#include <vector>

namespace kiosk {

class ParserException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("ParserException"); }
};

// A complete payload that is not a UTF-8 JSON object. Only that frame is lost.
class InvalidMessage : public ParserException {
public:
    using ParserException::ParserException;
    QString typeName() const override { return QStringLiteral("InvalidMessage"); }
};

// A header announcing a negative or oversized payload: the stream cannot be resynchronised, so the
// sink stops reading and the connection has to be closed.
class InvalidFrameLength : public ParserException {
public:
    using ParserException::ParserException;
    QString typeName() const override { return QStringLiteral("InvalidFrameLength"); }
};

// The socket failed (or closed) before a frame was flushed.
class FrameWriteException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("FrameWriteException"); }
};

inline constexpr qsizetype kFrameHeaderSize = 4;
// The daemon never sends anything near this; beyond it the length is taken as corruption.
inline constexpr qint32 kMaxPayloadLength = 256 * 1024 * 1024;

// The signed big-endian length in a frame header (exactly kFrameHeaderSize bytes).
qint32 readFrameLength(QByteArrayView header);
// Header and payload of one frame, back to back.
QByteArray encodeFrame(QByteArrayView payload);

// Receives what a sink decodes.
template <typename Message> class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void onMessage(const Message& message) = 0;
    virtual void onError(const KioskException& error) = 0;
    virtual void onClosed() = 0;
};

// A frame parser: the header gives the payload length, the payload gives the message.
// parseMessage may read payloadPadding bytes beyond the payload's end (they are always readable).
template <typename P>
concept MessageParser = requires(P parser, QByteArrayView bytes, qint32 length) {
    typename P::Message;
    { P::payloadPadding } -> std::convertible_to<qsizetype>;
    { parser.parseHeader(bytes) } -> std::same_as<qint32>;
    { parser.parseMessage(length, bytes) } -> std::same_as<typename P::Message>;
};

// The payload as a JSON object, parsed in place (it must be readable simdjson::SIMDJSON_PADDING
// bytes past its end). Throws InvalidMessage "Failed to parse message body: <problem>" for anything
// but a UTF-8 JSON object; logs nothing.
simdjson::dom::object parseMessageObject(simdjson::dom::parser& parser, QByteArrayView payload);

// The parser of the daemon protocol. The decoded object lives in the parser and stays valid until
// the next parseMessage.
class OrbidKioskMessageParser {
public:
    using Message = simdjson::dom::object;
    static constexpr qsizetype payloadPadding = simdjson::SIMDJSON_PADDING;

    OrbidKioskMessageParser();

    // Logs "payload size: N" at FINEST.
    qint32 parseHeader(QByteArrayView header);
    // Throws InvalidMessage for anything but a UTF-8 JSON object.
    simdjson::dom::object parseMessage(qint32 length, QByteArrayView payload);

private:
    PrefixLogger m_log;
    simdjson::dom::parser m_parser;
};

// Reassembles frames from chunks of any size. Chunks are kept as they arrive and joined once when a
// frame can be complete; headers and payloads are read through views into the joined bytes and only
// the unconsumed tail is kept. A length read from a header is never used to allocate.
template <MessageParser Parser> class MessageParserSink {
public:
    using Message = typename Parser::Message;

    MessageParserSink(MessageSink<Message>& downstream, Parser parser, PrefixLogger log)
        : m_downstream(downstream), m_parser(std::move(parser)), m_log(std::move(log)) {}

    void add(QByteArray chunk);
    void addError(const KioskException& error);
    void close();

private:
    // All buffered bytes in one array, readable payloadPadding bytes beyond its size.
    QByteArray takeBuffered();
    void keepTail(QByteArray bytes, qsizetype from, const char* reason);
    void failFraming(qint32 length);

    MessageSink<Message>& m_downstream;
    Parser m_parser;
    PrefixLogger m_log;
    std::vector<QByteArray> m_chunks;
    qsizetype m_bufferedBytes = 0;
    // Length of the frame whose header starts the buffer, once that header has been read.
    std::optional<qint32> m_pendingLength;
    bool m_framingFailed = false;
};

using OrbidMessageSink = MessageSink<simdjson::dom::object>;

class OrbidKioskMessageParserSink : public MessageParserSink<OrbidKioskMessageParser> {
public:
    explicit OrbidKioskMessageParserSink(OrbidMessageSink& downstream);
};

// Frames of the daemon protocol left undecoded: each payload is handed on as a copy of its own,
// readable SIMDJSON_PADDING bytes past its end, for a decode elsewhere (the session's decode thread).
class OrbidFrameParser {
public:
    using Message = QByteArray;
    static constexpr qsizetype payloadPadding = simdjson::SIMDJSON_PADDING;

    // Logs "payload size: N" at FINEST.
    qint32 parseHeader(QByteArrayView header);
    QByteArray parseMessage(qint32 length, QByteArrayView payload);

private:
    PrefixLogger m_log{getPrefixLogger(QStringLiteral("[ORBID] "))};
};

using OrbidFrameSink = MessageSink<QByteArray>;

class OrbidFrameParserSink : public MessageParserSink<OrbidFrameParser> {
public:
    explicit OrbidFrameParserSink(OrbidFrameSink& downstream);
};

// Writes frames to a connected socket. Each frame is written whole into the socket's buffer, so
// concurrent sends queue up in call order and never interleave; each send completes once its own
// frame has been flushed to the system. Destroy the writer only after its socket has been closed
// (which fails the sends still waiting).
class FrameWriter : public QObject {
    Q_OBJECT
public:
    explicit FrameWriter(QAbstractSocket& socket, QObject* parent = nullptr);

    // The message is encoded before the call returns, so it need not outlive the task.
    QCoro::Task<> send(const MsgWrapper& message);

private:
    // Suspends a send until the socket has flushed more bytes or failed.
    struct ProgressAwaiter {
        FrameWriter& writer;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { writer.m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<> writeFrame(QByteArray frame);
    void fail(const QString& reason);
    // Resumes the waiting sends from the event loop, once per batch of socket events.
    void wakeWaiters();

    QPointer<QAbstractSocket> m_socket;
    qint64 m_queuedBytes = 0;
    qint64 m_flushedBytes = 0;
    std::optional<QString> m_failure;
    std::vector<std::coroutine_handle<>> m_waiters;
    bool m_wakeScheduled = false;
};

// ---- MessageParserSink ----

template <MessageParser Parser> void MessageParserSink<Parser>::add(QByteArray chunk) {
    if (m_framingFailed)
        return; // the connection is being closed; nothing after a broken header can be trusted
    m_log.v([&] { return QStringLiteral("received %1 bytes").arg(chunk.size()); });
    m_bufferedBytes += chunk.size();
    m_chunks.push_back(std::move(chunk));
    if (m_bufferedBytes < kFrameHeaderSize) {
        m_log.v(QStringLiteral("not enough data for header"));
        return;
    }
    if (m_pendingLength && m_bufferedBytes < kFrameHeaderSize + *m_pendingLength) {
        m_log.v(QStringLiteral("not enough data for payload"));
        return;
    }

    const QByteArray bytes = takeBuffered();
    qsizetype position = 0;
    while (position < bytes.size()) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(position);
        if (!m_pendingLength) {
            if (rest.size() < kFrameHeaderSize)
                return keepTail(bytes, position, "not enough data for header");
            m_log.v(QStringLiteral("received header"));
            const qint32 length = m_parser.parseHeader(rest.first(kFrameHeaderSize));
            if (length < 0 || length > kMaxPayloadLength)
                return failFraming(length);
            m_pendingLength = length;
        }
        const qint32 length = *m_pendingLength;
        if (rest.size() - kFrameHeaderSize < length)
            return keepTail(bytes, position, "not enough data for payload");

        m_log.v(QStringLiteral("received full message"));
        // The frame is consumed whether or not it decodes: a rejected frame is reported once and
        // the frames after it are still read.
        position += kFrameHeaderSize + length;
        m_pendingLength.reset();
        try {
            const Message message = m_parser.parseMessage(length, rest.sliced(kFrameHeaderSize, length));
            m_downstream.onMessage(message);
        } catch (const InvalidMessage& error) {
            m_log.e(QStringLiteral("Failed to parse message: ") + error.toString());
            m_downstream.onError(error);
        }
    }
}

template <MessageParser Parser> void MessageParserSink<Parser>::addError(const KioskException& error) {
    m_log.v([&] { return QStringLiteral("sink error: ") + error.toString(); });
    m_downstream.onError(error);
}

template <MessageParser Parser> void MessageParserSink<Parser>::close() {
    m_log.v(QStringLiteral("sink closed"));
    m_chunks.clear();
    m_bufferedBytes = 0;
    m_pendingLength.reset();
    m_downstream.onClosed();
}

template <MessageParser Parser> QByteArray MessageParserSink<Parser>::takeBuffered() {
    QByteArray joined;
    QByteArray& first = m_chunks.front();
    if (m_chunks.size() == 1 && first.capacity() - first.size() >= Parser::payloadPadding) {
        joined = std::move(first);
    } else {
        joined.reserve(m_bufferedBytes + Parser::payloadPadding);
        for (const QByteArray& chunk : m_chunks)
            joined.append(chunk);
    }
    m_chunks.clear();
    m_bufferedBytes = 0;
    return joined;
}

template <MessageParser Parser>
void MessageParserSink<Parser>::keepTail(QByteArray bytes, qsizetype from, const char* reason) {
    m_log.v(QString::fromLatin1(reason));
    m_bufferedBytes = bytes.size() - from;
    m_chunks.push_back(from == 0 ? std::move(bytes) : bytes.sliced(from));
}

template <MessageParser Parser> void MessageParserSink<Parser>::failFraming(qint32 length) {
    m_framingFailed = true;
    m_chunks.clear();
    m_bufferedBytes = 0;
    const InvalidFrameLength error(
        QStringLiteral("invalid payload length %1, closing the connection").arg(length));
    m_log.e(error.message());
    m_downstream.onError(error);
}

} // namespace kiosk
