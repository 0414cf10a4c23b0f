// Frame reassembly on the daemon link: the stream after the first byte is fed to a sink whole,
// byte by byte and in chunks whose sizes the first byte seeds. What the sink reports (each message,
// each error, the close) must not depend on how the stream was cut.

#include "api/desktop/message_parser.h"
#include "fuzz_support.h"

#include <QByteArrayView>
#include <QStringList>

namespace {

using namespace kiosk;

class RecordingSink : public OrbidMessageSink {
public:
    QStringList events;

    void onMessage(const simdjson::dom::object& message) override {
        events.append(QStringLiteral("message ") + QString::fromStdString(simdjson::minify(message)));
    }
    void onError(const KioskException& error) override { events.append(error.typeName() + u' ' + error.message()); }
    void onClosed() override { events.append(QStringLiteral("closed")); }
};

// Small deterministic generator, so a reproducer replays the same cuts.
struct ChunkSizes {
    uint32_t state;
    size_t maxSize; // 0: the whole stream in one chunk
    size_t next() {
        if (maxSize == 0)
            return SIZE_MAX;
        state = state * 1664525u + 1013904223u;
        return 1 + (state >> 8) % maxSize;
    }
};

QStringList feed(QByteArrayView stream, ChunkSizes sizes) {
    RecordingSink recorded;
    OrbidKioskMessageParserSink sink(recorded);
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype size = qsizetype(std::min<size_t>(sizes.next(), size_t(stream.size() - at)));
        sink.add(stream.sliced(at, size).toByteArray());
        at += size;
    }
    sink.close();
    return recorded.events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kiosk::fuzz::logEverything();
    if (size < 1)
        return 0;
    const uint32_t seed = data[0];
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QStringList whole = feed(stream, {seed, 0});
    const ChunkSizes cuts[] = {{seed, 1}, {seed, 3}, {seed, 17}, {seed * 7919u, 257}};
    for (const ChunkSizes& chunking : cuts) {
        const QStringList chunked = feed(stream, chunking);
        if (chunked != whole)
            kiosk::fuzz::fuzzFailure("the sink's reports depend on the chunking",
                                     ("whole:\n" + whole.join(u'\n') + "\nchunked (max " +
                                      QString::number(chunking.maxSize) + "):\n" + chunked.join(u'\n'))
                                         .toUtf8());
    }
    return 0;
}
