/*
 * Unpacks the IBM Plex Sans WOFF files of the source tree with sfntFromWoff and checks the
 * resulting font, first byte by byte and then by loading it. The structural checks read the
 * big-endian headers directly, so they do not rely on the code under test. Damaged variants of the
 * regular face must give an empty result.
 */
#include "themes/woff_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTest>
#include <QtEndian>

using kiosk::sfntFromWoff;

namespace {

QString woffPath(const QString& face) {
    return qEnvironmentVariable("KIOSK_SOURCE_DIR") + QStringLiteral("/node_modules/@ibm/plex-sans/fonts/complete/woff/IBMPlexSans-") +
           face + QStringLiteral(".woff");
}

// A file that cannot be opened gives the same empty array as an empty file; unpacksBundledFaces
// then fails and prints the path it tried.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds up the table as big-endian 32-bit words, with the sum wrapping at 2^32 as the font format
// has it. The table is taken by value because both changes below are made to a copy.
quint32 tableChecksum(QByteArray table, bool isHead) {
    if (isHead)
        table.replace(8, 4, QByteArray(4, '\0')); // checkSumAdjustment counts as zero
    // Fills up the last word: 10 bytes get 2 zeros, and 8 bytes get none, thanks to the outer
    // remainder.
    table.append((4 - table.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4)
        sum += qFromBigEndian<quint32>(table.constData() + i);
    return sum;
}

} // namespace

class TestWoffFont : public QObject {
    Q_OBJECT

private slots:
    void unpacksBundledFaces_data();
    void unpacksBundledFaces();
    void rejectsMalformedFiles_data();
    void rejectsMalformedFiles();
};

void TestWoffFont::unpacksBundledFaces_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::newRow("regular") << "Regular" << int(QFont::Normal) << false;
    QTest::newRow("italic") << "Italic" << int(QFont::Normal) << true;
    QTest::newRow("bold") << "Bold" << int(QFont::Bold) << false;
}

void TestWoffFont::unpacksBundledFaces() {
    QFETCH(QString, face);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    const QByteArray woff = readFile(woffPath(face));
    QVERIFY2(!woff.isEmpty(), qPrintable(woffPath(face)));

    const QByteArray sfnt = sfntFromWoff(woff);
    QVERIFY(!sfnt.isEmpty());
    QCOMPARE(sfnt.size(), qsizetype(qFromBigEndian<quint32>(woff.constData() + 16))); // totalSfntSize

    // Every table lies where its record says, 4-byte aligned, with the checksum it was packed with.
    const int tableCount = qFromBigEndian<quint16>(sfnt.constData() + 4);
    QCOMPARE(tableCount, int(qFromBigEndian<quint16>(woff.constData() + 12)));
    for (int i = 0; i < tableCount; ++i) {
        // The records follow a 12-byte header and take 16 bytes each: tag, then checksum at 4,
        // offset at 8 and length at 12. The third table's record (i = 2) starts at byte 44.
        const char* record = sfnt.constData() + 12 + i * 16;
        const QByteArray tag(record, 4);
        const quint32 offset = qFromBigEndian<quint32>(record + 8);
        const quint32 length = qFromBigEndian<quint32>(record + 12);
        QCOMPARE(offset % 4, 0u);
        QVERIFY2(offset + length <= quint64(sfnt.size()), tag.constData());
        QCOMPARE(tableChecksum(sfnt.mid(offset, length), tag == "head"), qFromBigEndian<quint32>(record + 4));
    }

    const QRawFont font(sfnt, 14);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QStringLiteral("IBM Plex Sans"));
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.style() == QFont::StyleItalic, italic);
    QVERIFY(font.supportsCharacter(QChar(0x00E9))); // é, for the German and French texts
}

void TestWoffFont::rejectsMalformedFiles_data() {
    const QByteArray woff = readFile(woffPath(QStringLiteral("Regular")));
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    // Only the signature is exchanged, for the version number that opens a TrueType file.
    QTest::newRow("plain TrueType") << QByteArray::fromHex("00010000") + woff.mid(4);
    QTest::newRow("header only") << woff.left(44);
    // The header takes 44 bytes and a directory entry 20, so these 104 bytes end after three
    // entries.
    QTest::newRow("directory cut short") << woff.left(44 + 20 * 3);
    QTest::newRow("tables cut short") << woff.left(woff.size() / 2);
    QByteArray broken = woff;
    // The first table's packed data, overwritten: its stream no longer inflates.
    const quint32 firstOffset = qFromBigEndian<quint32>(woff.constData() + 44 + 4);
    broken.replace(firstOffset, 8, QByteArray(8, '\xff'));
    QTest::newRow("corrupt table") << broken;
}

void TestWoffFont::rejectsMalformedFiles() {
    QFETCH(QByteArray, data);
    QVERIFY(sfntFromWoff(data).isEmpty());
}

// Needs the GUI application object, because QRawFont works through the platform's font database.
QTEST_MAIN(TestWoffFont)
#include "tst_woff_font.moc"
