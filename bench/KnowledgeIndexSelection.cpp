#include "Services/Knowledge/KnowledgeIndex.h"

#include <QStringList>
#include <benchmark/benchmark.h>

// What a rewrite or a suggestion waits for before its request goes out: choosing notes from a full
// knowledge base for a long text.
namespace {

const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

const QStringList subjectWords = {"Apollo",   "Borealis", "Ceres",   "Delta",    "Europa",  "Fjord",
                                  "Granite",  "Harbour",  "Iris",    "Juniper",  "Kestrel", "Lantern",
                                  "Meridian", "Nordlys",  "Orchard", "Prosjekt", "Quarry",  "Rivulet"};

// 400 notes of every kind, half with an alias, a few scoped, named from a small vocabulary so that
// the text mentions many of them.
std::vector<KnowledgeEntry> notes()
{
    std::vector<KnowledgeEntry> result;
    for (int number = 0; number < 400; ++number) {
        const QString subject = subjectWords[number % subjectWords.size()] + QLatin1Char(' ')
            + subjectWords[(number / subjectWords.size()) % subjectWords.size()] + QStringLiteral(" %1").arg(number);
        const QStringList aliases =
            number % 2 == 0 ? QStringList {subjectWords[(number * 7) % subjectWords.size()]} : QStringList {};
        KnowledgeEntry note = KnowledgeEntry::make(
            QUuid::createUuid(), allKnowledgeKinds[std::size_t(number) % allKnowledgeKinds.size()], subject,
            QStringLiteral("Keeps the %1 updates short and sends them on Fridays.").arg(subject), aliases,
            now.addDays(-number), std::nullopt, std::nullopt, 1 + number % 5, {});
        if (number % 25 == 0) {
            note.scope = KnowledgeScope {KnowledgeScope::Kind::place, "Mail", "a:mail|document"};
        }
        result.push_back(std::move(note));
    }
    return result;
}

// A little over 12,000 characters of writing that names projects and ordinary words.
QString text()
{
    QStringList sentences;
    for (int number = 0; sentences.join(' ').size() < 12500; ++number) {
        sentences.append(QStringLiteral("The meetings about %1 went well and the prosjektene moved on, number %2.")
                             .arg(subjectWords[(number * 5) % subjectWords.size()])
                             .arg(number));
    }
    return sentences.join(' ');
}

void selectFor(benchmark::State& state, KnowledgePurpose purpose, qint64 limit, qint64 characters, qint64 recent)
{
    const KnowledgeIndex index(notes());
    KnowledgeQuery query;
    query.text = text();
    query.window = QStringLiteral("Re: Apollo and Ceres");
    query.recipients = {QStringLiteral("Kari Nordmann")};
    query.nearby = text();
    query.place = {QStringLiteral("Mail"), QStringLiteral("Document or note"),
                   QStringLiteral("documents and longer notes")};
    query.app = QStringLiteral("Mail");
    query.surface = InterfaceSurface::document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.select(query, purpose, limit, characters, recent, true, now));
    }
}

void rewriting(benchmark::State& state)
{
    selectFor(state, KnowledgePurpose::rewriting, 20, 1500, 0);
}
BENCHMARK(rewriting)->Unit(benchmark::kMillisecond);

void suggesting(benchmark::State& state)
{
    selectFor(state, KnowledgePurpose::suggesting, 24, KnowledgeIndex::noLimit, 0);
}
BENCHMARK(suggesting)->Unit(benchmark::kMillisecond);

void learning(benchmark::State& state)
{
    selectFor(state, KnowledgePurpose::learning, 40, KnowledgeIndex::noLimit, 10);
}
BENCHMARK(learning)->Unit(benchmark::kMillisecond);

// The store builds a new index after every change of the notes.
void building(benchmark::State& state)
{
    const std::vector<KnowledgeEntry> all = notes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(KnowledgeIndex(all));
    }
}
BENCHMARK(building)->Unit(benchmark::kMillisecond);

}
