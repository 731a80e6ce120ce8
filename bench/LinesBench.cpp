// The two costs of a cat line: a pool pick with its fill, as every reminder and pet bubble pays
// without a writer, and the validator's check of an 80-character written line.
#include "Lines/CatLineBook.h"
#include "Lines/CatLinePools.h"
#include "Lines/CatLineValidator.h"

#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

CatLineContext benchContext(int recentPets = 0) {
    return CatLineContext::make(QStringLiteral("Mochi"), TimeOfDay::afternoon, 2, false, recentPets, std::nullopt,
                                Date(0), LineTone::buddy, QStringLiteral("Ada"));
}

void BM_PoolPickWithFill(benchmark::State& state) {
    CatLineBook book(std::make_unique<SeededRandomSource>(42));
    const auto kind = state.range(0) == 0 ? CatLineKind::reminder(ReminderKind::stand) : CatLineKind::pet();
    const auto context = benchContext();
    for (auto _ : state) {
        QString line = book.take(kind, context, QStringLiteral("fallback"));
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_PoolPickWithFill)->Arg(0)->Arg(1)->ArgName("pet");

void BM_IsAcceptable80(benchmark::State& state) {
    // 80 characters, two sentences, every rule run to the end.
    const QString line =
        QStringLiteral("Hey Ada, the light is soft and the tea is warm. Let's stand up for a bit now, ok");
    if (line.size() != 80) state.SkipWithError("the line is not 80 characters");
    const auto context = benchContext();
    bool accepted = false;
    for (auto _ : state) {
        accepted = CatLineValidator::isAcceptable(line, CatLineKind::reminder(ReminderKind::stand), context);
        benchmark::DoNotOptimize(accepted);
    }
    if (!accepted) state.SkipWithError("the line was refused");
}
BENCHMARK(BM_IsAcceptable80);

}  // namespace
