// Fileset descriptions turned into plain text for the list, on the UI thread:
//   BM_HtmlToPlainText/ampersands vs BM_HtmlToPlainText/text  (budget in budgets.txt)
// A run of '&' without ';' must cost no more than plain text of the same length per character.
#include "models/utils/html_text.h"

#include <benchmark/benchmark.h>

using namespace kiosk;

namespace {

void BM_HtmlToPlainText(benchmark::State& state, QChar fill) {
    const QString html(qsizetype(state.range(0)), fill);
    for (auto _ : state)
        benchmark::DoNotOptimize(convertHtmlToPlainString(html));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(BM_HtmlToPlainText, text, QChar(u'a'))->Arg(320'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HtmlToPlainText, ampersands, QChar(u'&'))->Arg(320'000)->Unit(benchmark::kMillisecond);
