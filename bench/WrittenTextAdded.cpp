#include "Services/Companion/WrittenText.h"

#include <QStringList>
#include <benchmark/benchmark.h>

// What a followed field pays on every large jump and every delivery: the text a newer reading
// adds, over the 6000-unit window that following reads.
namespace {

QString window(const QString& marker)
{
    QStringList sentences;
    for (int number = 0; sentences.join(' ').size() < 6000; ++number) {
        sentences.append(
            QStringLiteral("Sentence %1 of the message talks about the harbour%2.").arg(number).arg(marker));
    }
    return sentences.join(' ').left(6000);
}

// A few words typed in several places of an otherwise unchanged window.
void scatteredEdits(benchmark::State& state)
{
    const QString old = window(QString());
    QString current = old;
    for (qsizetype position = 5500; position > 0; position -= 900) {
        current.insert(position, QStringLiteral(" and some new words "));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(WrittenText::added(old, current));
    }
}
BENCHMARK(scatteredEdits);

// Every sentence changed: the scan finds nothing again and stops after its few passages.
void everythingChanged(benchmark::State& state)
{
    const QString old = window(QString());
    const QString current = window(QStringLiteral(" today"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(WrittenText::added(old, current));
    }
}
BENCHMARK(everythingChanged);

}
