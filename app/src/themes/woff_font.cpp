/*
 * Rebuilds a plain sfnt font from WOFF bytes in a single pass over the table directory. The header
 * checks come first, then a zeroed sfnt directory is reserved, and each table is unpacked,
 * recorded there and appended behind it. A failed check drops the partial result and returns an
 * empty array.
 */
#include "themes/woff_font.h"

#include <QtEndian>
#include <bit>

namespace kiosk {
namespace {

constexpr quint32 kWoffSignature = 0x774F4646; // "wOFF"
constexpr qsizetype kWoffHeaderSize = 44;
constexpr qsizetype kWoffEntrySize = 20;
constexpr qsizetype kSfntHeaderSize = 12;
constexpr qsizetype kSfntRecordSize = 16;

quint32 read32(const char* at) { return qFromBigEndian<quint32>(at); }
quint16 read16(const char* at) { return qFromBigEndian<quint16>(at); }
void write32(char* at, quint32 value) { qToBigEndian(value, at); }
void write16(char* at, quint16 value) { qToBigEndian(value, at); }

// Rounds up to a multiple of four: 5 gives 8, while 8 stays 8.
qsizetype padded(qsizetype size) { return (size + 3) & ~qsizetype(3); }

} // namespace

QByteArray sfntFromWoff(const QByteArray& woff) {
    const char* data = woff.constData();
    if (woff.size() < kWoffHeaderSize || read32(data) != kWoffSignature)
        return {};
    const quint16 tableCount = read16(data + 12);
    if (tableCount == 0 || woff.size() < kWoffHeaderSize + tableCount * kWoffEntrySize)
        return {};

    const qsizetype directorySize = kSfntHeaderSize + tableCount * kSfntRecordSize;
    QByteArray sfnt(directorySize, '\0');
    write32(sfnt.data(), read32(data + 4)); // the flavour: TrueType or CFF outlines
    write16(sfnt.data() + 4, tableCount);
    // The binary-search fields: the largest power of two not above the table count.
    const quint16 power = quint16(std::bit_floor(unsigned(tableCount)));
    // With 10 tables the power is 8, so these three fields hold 128, 3 and 32.
    write16(sfnt.data() + 6, quint16(power * kSfntRecordSize));
    write16(sfnt.data() + 8, quint16(std::countr_zero(unsigned(power))));
    write16(sfnt.data() + 10, quint16((tableCount - power) * kSfntRecordSize));

    for (quint16 i = 0; i < tableCount; ++i) {
        const char* entry = data + kWoffHeaderSize + i * kWoffEntrySize;
        const quint32 offset = read32(entry + 4);
        const quint32 packedSize = read32(entry + 8);
        const quint32 size = read32(entry + 12);
        // One bad entry rejects the whole font.
        if (packedSize > size || offset > quint64(woff.size()) || packedSize > woff.size() - offset)
            return {};
        QByteArray table;
        // Equal sizes mean the table is stored uncompressed; an empty table also lands here.
        if (packedSize == size) {
            table = woff.mid(offset, size);
        } else {
            // qUncompress takes the unpacked size as a big-endian prefix to the zlib stream.
            QByteArray stream(4, Qt::Uninitialized);
            write32(stream.data(), size);
            stream.append(data + offset, packedSize);
            table = qUncompress(stream);
            // A failed inflate yields an empty array, so this catches it too.
            if (table.size() != qsizetype(size))
                return {};
        }
        // Taken afresh for each table, because the appends below may reallocate the buffer.
        char* record = sfnt.data() + kSfntHeaderSize + i * kSfntRecordSize;
        write32(record, read32(entry));          // tag
        write32(record + 4, read32(entry + 16)); // checksum of the unpacked table
        // The table starts at the current end, so this must be written before the append.
        write32(record + 8, quint32(sfnt.size()));
        write32(record + 12, size);
        sfnt.append(table);
        // Zero padding keeps the next table's offset a multiple of four.
        sfnt.append(padded(size) - size, '\0');
    }
    return sfnt;
}

} // namespace kiosk
