/*
 * Turns JSON objects into length-prefixed frames, and a received byte stream back into objects.
 * The reader keeps an incomplete tail between calls to feed(), so a frame may arrive split at any
 * byte and one chunk may complete several. The first malformed frame sets an error, after which
 * later calls return nothing.
 */
#include "frame_reader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QtEndian>

namespace orbidsim {
namespace {

constexpr int kHeaderSize = 4;
// Far above any real catalogue; a larger header means a broken or hostile peer.
constexpr qint32 kMaxPayloadSize = 256 * 1024 * 1024;

} // namespace

QByteArray encodeFrame(const QJsonObject& message) {
    const QByteArray payload = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(kHeaderSize, Qt::Uninitialized);
    qToBigEndian<qint32>(qint32(payload.size()), frame.data());
    return frame + payload;
}

QList<QJsonObject> FrameReader::feed(const QByteArray& chunk) {
    QList<QJsonObject> messages;
    if (failed())
        return messages;
    m_buffer += chunk;
    qsizetype position = 0;
    while (m_buffer.size() - position >= kHeaderSize) {
        const qint32 length = qFromBigEndian<qint32>(m_buffer.constData() + position);
        if (length <= 0 || length > kMaxPayloadSize) {
            m_error = QStringLiteral("invalid frame length %1").arg(length);
            break;
        }
        // A header announcing 20 bytes with only 6 of them buffered ends the loop; those 10 bytes
        // wait for the next chunk.
        if (m_buffer.size() - position - kHeaderSize < length)
            break;
        QJsonParseError parseError;
        const QJsonDocument document =
            QJsonDocument::fromJson(m_buffer.mid(position + kHeaderSize, length), &parseError);
        if (!document.isObject()) {
            m_error = parseError.error == QJsonParseError::NoError
                          ? QStringLiteral("payload is not a JSON object")
                          : parseError.errorString();
            break;
        }
        messages.append(document.object());
        position += kHeaderSize + length;
    }
    // After an error the messages decoded before the bad frame are still returned.
    m_buffer.remove(0, position);
    return messages;
}

} // namespace orbidsim
