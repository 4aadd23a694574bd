#include "Services/Learning/LearningAnalyzer.h"

#include <QStringList>
#include <benchmark/benchmark.h>

// The cost of judging one followed dictation at the word cap, where the four word alignments are
// largest: a rewritten dictation of that many words with a few corrections scattered through it.
namespace {

QString words(qsizetype count, const QString& every, qsizetype interval)
{
    QStringList parts;
    for (qsizetype index = 0; index < count; ++index) {
        parts.append(index % interval == 0 ? every : QStringLiteral("word%1").arg(index));
    }
    return parts.join(QLatin1Char(' '));
}

void analyzeRewrittenDictation(benchmark::State& state)
{
    const qsizetype count = state.range(0);
    DictationRecord record;
    record.engineText = words(count, QStringLiteral("smith"), 50);
    record.transcript = record.engineText;
    record.refined = words(count, QStringLiteral("Smyth"), 50);
    record.pasted = *record.refined;
    const QString finalText = words(count, QStringLiteral("Smythe"), 50);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LearningAnalyzer::analyze(record, finalText));
    }
}
BENCHMARK(analyzeRewrittenDictation)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);

}
