// Daemon link decoding costs, each beside its baseline:
//   BM_FrameReassembly/large vs BM_Memcpy/large                 (budget: at most 2x)
//   BM_DecodeControllerState/<size> vs BM_ParseJsonOnly/<size>  (budget: at most 2x)
//   BM_DecodeResentState/wide_one_changed, the decode's part of BM_StateUpdateTotal (no budget of
//   its own: the total's is 1.5x BM_ParseJsonOnly/wide)
#include "api/desktop/message_parser.h"
#include "api/desktop/orbid_message_decoder.h"
#include "api/desktop/orbid_protocol.h"
#include "bench_catalogues.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kiosk;
using namespace kiosk::bench;

namespace {

// One frame cut into socket-sized chunks.
std::vector<QByteArray> chunked(const QByteArray& bytes, qsizetype chunkSize) {
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize)
        chunks.push_back(bytes.mid(at, chunkSize));
    return chunks;
}

constexpr qsizetype kChunkSize = 64 * 1024;

// Hands out the payload bytes untouched, so the reassembly alone is measured.
struct RawFrameParser {
    using Message = QByteArrayView;
    static constexpr qsizetype payloadPadding = simdjson::SIMDJSON_PADDING;
    qint32 parseHeader(QByteArrayView header) { return readFrameLength(header); }
    QByteArrayView parseMessage(qint32, QByteArrayView payload) { return payload; }
};

struct CountingSink : MessageSink<QByteArrayView> {
    void onMessage(const QByteArrayView& message) override { bytes += message.size(); }
    void onError(const KioskException&) override {}
    void onClosed() override {}
    qsizetype bytes = 0;
};

void BM_FrameReassembly(benchmark::State& state, Catalogue catalogue) {
    const std::vector<QByteArray> chunks = chunked(encodeFrame(controllerStateMessage(catalogue)), kChunkSize);
    for (auto _ : state) {
        CountingSink downstream;
        MessageParserSink<RawFrameParser> sink(downstream, RawFrameParser(),
                                               getPrefixLogger(QStringLiteral("[bench] ")));
        for (const QByteArray& chunk : chunks)
            sink.add(chunk);
        benchmark::DoNotOptimize(downstream.bytes);
    }
    state.SetBytesProcessed(state.iterations() * controllerStateMessage(catalogue).size());
}

void BM_Memcpy(benchmark::State& state, Catalogue catalogue) {
    const std::vector<QByteArray> chunks = chunked(encodeFrame(controllerStateMessage(catalogue)), kChunkSize);
    for (auto _ : state) {
        QByteArray joined(controllerStateMessage(catalogue).size() + kFrameHeaderSize, Qt::Uninitialized);
        char* at = joined.data();
        for (const QByteArray& chunk : chunks) {
            std::memcpy(at, chunk.constData(), size_t(chunk.size()));
            at += chunk.size();
        }
        benchmark::DoNotOptimize(joined.constData());
    }
    state.SetBytesProcessed(state.iterations() * controllerStateMessage(catalogue).size());
}

// The full decode, as the session's worker does it: the decoder alternates between the state and
// a copy with every status changed, so no fileset is ever reused from the state before.
void BM_DecodeControllerState(benchmark::State& state, Catalogue catalogue) {
    const QByteArray* texts[2] = {&controllerStateMessage(catalogue),
                                  &changedStateMessage(catalogue, StatusChange::every)};
    OrbidMessageDecoder decoder;
    // The session keeps the last state until the next one is in place and then lets it go, on a pool
    // thread once it has 1,000 filesets. Freeing a whole state belongs to the cost of each new one:
    // the loop frees the previous state once its successor exists, in line (a release on a pool
    // thread, sharing the allocator with the next decode, measured no cheaper for the decode).
    std::optional<MsgWrapper> current;
    qint64 decodes = 0;
    for (auto _ : state) {
        current = decoder.decode(*texts[decodes++ % 2]);
        benchmark::DoNotOptimize(current->controllerState->fileset.size());
    }
    state.SetBytesProcessed(state.iterations() * texts[0]->size());
}

// A re-sent state with one status changed: the decoder alternates between the state and that copy,
// so every decode reuses all filesets but one from the state before.
void BM_DecodeResentState(benchmark::State& state, Catalogue catalogue) {
    const QByteArray* texts[2] = {&controllerStateMessage(catalogue),
                                  &changedStateMessage(catalogue, StatusChange::first)};
    OrbidMessageDecoder decoder;
    std::optional<MsgWrapper> current = decoder.decode(*texts[0]);
    qint64 decodes = 1;
    for (auto _ : state) {
        current = decoder.decode(*texts[decodes++ % 2]);
        benchmark::DoNotOptimize(current->controllerState->fileset.size());
    }
    state.SetBytesProcessed(state.iterations() * texts[0]->size());
}

// The plain parse of the same bytes: simdjson's DOM parser with the kernel it picks at run time for
// the machine, reading the payload in place with a parser kept across iterations. The decode's own
// walk indexes with that same kernel (it takes the active implementation's first stage too).
void BM_ParseJsonOnly(benchmark::State& state, Catalogue catalogue) {
    const QByteArray& text = controllerStateMessage(catalogue);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text.constData(), size_t(text.size()), false).get(root) != simdjson::SUCCESS)
            state.SkipWithError("generated catalogue is not valid JSON");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK_CAPTURE(BM_FrameReassembly, large, Catalogue::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, large, Catalogue::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeControllerState, typical, Catalogue::typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJsonOnly, typical, Catalogue::typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeControllerState, large, Catalogue::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJsonOnly, large, Catalogue::large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeControllerState, wide, Catalogue::wide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseJsonOnly, wide, Catalogue::wide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeResentState, wide_one_changed, Catalogue::wide)->Unit(benchmark::kMillisecond);
