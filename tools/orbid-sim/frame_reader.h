// The daemon link's framing: a 4-byte big-endian signed payload length, then one compact UTF-8
// JSON object.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace orbidsim {

QByteArray encodeFrame(const QJsonObject& message);

// Reassembles frames from a byte stream that arrives in chunks of any size.
class FrameReader {
public:
    // Appends a chunk and returns the messages it completed, in order. After a malformed frame the
    // reader stops and error() says why; the stream cannot be resynchronised safely, so the caller
    // drops the connection.
    QList<QJsonObject> feed(const QByteArray& chunk);
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QByteArray m_buffer;
    QString m_error;
};

} // namespace orbidsim
