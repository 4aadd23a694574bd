#include "Utilities/DebouncedJSONWriter.h"
#include "Utilities/PrivateJSONFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The cost of a store's change: scheduling is what every change pays, the flushed write is
// what a quiet second or quitting pays.
namespace {

Json::json document(int notes)
{
    Json::json entries = Json::json::array();
    for (int i = 0; i < notes; ++i) {
        entries.push_back({{"id", i}, {"text", "A note the writer keeps about a person or a project."}});
    }
    return {{"version", 1}, {"entries", entries}};
}

void scheduleOnly(benchmark::State& state)
{
    QTemporaryDir folder;
    DebouncedJSONWriter writer(folder.filePath("knowledge.json"), 1.0, "no.kelmora.tarvik.bench", true);
    const auto snapshot = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        writer.schedule([snapshot] { return PrivateJSONFile::encode(snapshot); });
    }
}
BENCHMARK(scheduleOnly)->Arg(1000);

void scheduleAndFlush(benchmark::State& state)
{
    QTemporaryDir folder;
    DebouncedJSONWriter writer(folder.filePath("knowledge.json"), 1.0, "no.kelmora.tarvik.bench", true);
    const auto snapshot = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        writer.schedule([snapshot] { return PrivateJSONFile::encode(snapshot); });
        writer.flush();
    }
}
BENCHMARK(scheduleAndFlush)->Arg(100)->Arg(1000)->Arg(10000);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
