#include "Services/Companion/SuggestionTally.h"

#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DebouncedJSONWriter.h"
#include "Utilities/Json.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <algorithm>
#include <set>

namespace {

constexpr int currentVersion = 1;
constexpr int keptWeeksBefore = 11;
constexpr double writeDelaySeconds = 1.0;
// A kind of field is detailed in the summary once this many suggestions were shown in it.
constexpr qint64 detailedShown = 5;

using Counts = SuggestionTally::Counts;
using Week = SuggestionTally::Week;

// The counters in the order of the file's keys, so encoding and decoding share one list.
constexpr std::array<std::pair<const char*, qint64 Counts::*>, 7> counterKeys {{
    {"shown", &Counts::shown},
    {"takenWhole", &Counts::takenWhole},
    {"takenInPart", &Counts::takenInPart},
    {"edited", &Counts::edited},
    {"removed", &Counts::removed},
    {"turnedDown", &Counts::turnedDown},
    {"notUsed", &Counts::notUsed},
}};

const Json::json& required(const Json::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        throw Json::json::other_error::create(501, std::string("missing \"") + key + "\"", &object);
    }
    return *found;
}

Json::json encodeWeek(const Week& week)
{
    Json::json counts = Json::json::object();
    for (const auto& [key, counter] : counterKeys) {
        counts[key] = week.counts.*counter;
    }
    return {{"start", week.start}, {"surface", toRaw(week.surface)}, {"asked", week.asked}, {"counts", counts}};
}

// Throws for a week that lacks a key, names an unknown kind of field or lacks a counter.
Week decodeWeek(const Json::json& object)
{
    Week week;
    week.start = required(object, "start").get<QDateTime>();
    const std::optional<InterfaceSurface> surface =
        fromRaw<InterfaceSurface>(Json::strictValue<QString>(required(object, "surface")));
    if (!surface) {
        throw Json::json::other_error::create(501, "unknown kind of field", &object);
    }
    week.surface = *surface;
    week.asked = Json::strictValue<bool>(required(object, "asked"));
    const Json::json& counts = required(object, "counts");
    for (const auto& [key, counter] : counterKeys) {
        week.counts.*counter = Json::strictValue<qint64>(required(counts, key));
    }
    return week;
}

std::vector<Week> decodeWeeks(const Json::json& document)
{
    if (!document.is_object()) {
        throw Json::json::type_error::create(302, "not an object", &document);
    }
    Json::field<qint64>(document, "version", currentVersion);
    std::vector<Week> weeks;
    const auto found = document.find("weeks");
    if (found == document.end() || found->is_null()) {
        return weeks;
    }
    if (!found->is_array()) {
        throw Json::json::type_error::create(302, "\"weeks\" is not an array", &*found);
    }
    for (const Json::json& element : *found) {
        try {
            weeks.push_back(decodeWeek(element));
        } catch (const Json::json::exception&) {
        }
    }
    return weeks;
}

QString plural(qint64 count, const char* one, const char* many)
{
    return count == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(count).arg(QLatin1String(many));
}

QString surfaceLine(InterfaceSurface surface, const Counts& counts)
{
    QString line = QStringLiteral("%1: took %2 of %3").arg(displayName(surface)).arg(counts.taken()).arg(counts.shown);
    if (counts.changed() > 0) {
        line += QStringLiteral(", changed %1").arg(counts.changed());
    }
    if (counts.turnedDown > 0) {
        line += QStringLiteral(", turned down %1").arg(counts.turnedDown);
    }
    if (counts.notUsed > 0) {
        line += QStringLiteral(", wrote your own instead of %1").arg(counts.notUsed);
    }
    return line + QLatin1Char('.');
}

}

void SuggestionTally::Counts::add(Event event)
{
    ++(this->*counterKeys[static_cast<std::size_t>(event)].second);
}

void SuggestionTally::Counts::add(const Counts& other)
{
    for (const auto& [key, counter] : counterKeys) {
        this->*counter += other.*counter;
    }
}

SuggestionTally::SuggestionTally(std::optional<QString> fileURL, WeekCalendar calendar, QObject* parent)
    : QObject(parent)
    , calendar_(std::move(calendar))
{
    if (fileURL) {
        load(*fileURL);
    }
}

SuggestionTally::~SuggestionTally() = default;

SuggestionTally& SuggestionTally::shared()
{
    static SuggestionTally* tally = new SuggestionTally(defaultFileURL());
    return *tally;
}

QString SuggestionTally::defaultFileURL()
{
    return QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Writing/suggestions.json"));
}

void SuggestionTally::load(const QString& fileURL)
{
    const Loaded<Json::json> loaded = PrivateJSONFile::loadDocument(fileURL, currentVersion);
    bool decoded = loaded.outcome == LoadOutcome::value;
    if (decoded) {
        try {
            weeks_ = decodeWeeks(*loaded.value);
        } catch (const Json::json::exception&) {
            decoded = false;
        }
    }
    switch (loaded.outcome) {
    case LoadOutcome::newerVersion:
    case LoadOutcome::inaccessible:
        canSave_ = false;
        AppLogger::warning(QStringLiteral("The suggestion counts could not be read; they stay in memory"),
                           AppLogger::companion());
        return;
    case LoadOutcome::value:
    case LoadOutcome::unreadable:
        if (!decoded) {
            PrivateJSONFile::quarantine(fileURL);
            AppLogger::warning(QStringLiteral("The suggestion counts could not be read and were set aside"),
                               AppLogger::companion());
        }
        break;
    case LoadOutcome::missing: break;
    }
    writer_ = std::make_unique<DebouncedJSONWriter>(fileURL, writeDelaySeconds, "no.kelmora.tarvik.suggestions", true);
}

void SuggestionTally::record(Event event, InterfaceSurface surface, bool asked, const QDateTime& now)
{
    const QDateTime start = calendar_.weekStart(now);
    const auto week = std::find_if(weeks_.begin(), weeks_.end(), [&](const Week& candidate) {
        return candidate.start == start && candidate.surface == surface && candidate.asked == asked;
    });
    if (week != weeks_.end()) {
        week->counts.add(event);
    } else {
        Week added {start, surface, asked, {}};
        added.counts.add(event);
        weeks_.push_back(added);
    }
    const QDateTime oldestKept = calendar_.weeksBefore(start, keptWeeksBefore);
    std::erase_if(weeks_, [&](const Week& candidate) { return candidate.start < oldestKept; });
    emit weeksChanged();
    save();
}

SuggestionTally::Period SuggestionTally::period(int from, int to, const QDateTime& now) const
{
    std::set<qint64> starts;
    for (int weeksAgo = from; weeksAgo < to; ++weeksAgo) {
        starts.insert(calendar_.weeksBefore(now, weeksAgo).toMSecsSinceEpoch());
    }
    Period period;
    for (const Week& week : weeks_) {
        if (!starts.contains(week.start.toMSecsSinceEpoch())) {
            continue;
        }
        period.all.add(week.counts);
        if (week.asked) {
            period.asked.add(week.counts);
        }
        period.bySurface[week.surface].add(week.counts);
    }
    return period;
}

QStringList SuggestionTally::summary(const Period& recent, const Period& earlier)
{
    if (recent.all.shown < 1) {
        return {};
    }
    QString first = QStringLiteral("In the last four weeks you took %1 of %2")
                        .arg(recent.all.taken())
                        .arg(plural(recent.all.shown, "suggestion", "suggestions"));
    if (recent.all.changed() > 0) {
        first += QStringLiteral(", and changed %1 of them before sending").arg(recent.all.changed());
    }
    first += QLatin1Char('.');
    if (recent.asked.notUsed > 0) {
        first += QStringLiteral(" You wrote your own text instead of %1 of the %2 you asked for.")
                     .arg(recent.asked.notUsed)
                     .arg(plural(recent.asked.shown, "draft", "drafts"));
    }
    if (earlier.all.shown > 0) {
        first += QStringLiteral(" In the four weeks before, you took %1 of %2.")
                     .arg(earlier.all.taken())
                     .arg(earlier.all.shown);
    }
    QStringList details;
    for (const InterfaceSurface surface : allInterfaceSurfaces) {
        const auto counts = recent.bySurface.find(surface);
        if (counts != recent.bySurface.end() && counts->second.shown >= detailedShown) {
            details.append(surfaceLine(surface, counts->second));
        }
    }
    return details.size() < 2 ? QStringList {first} : QStringList {first} + details;
}

void SuggestionTally::flush()
{
    if (writer_) {
        writer_->flush();
    }
}

void SuggestionTally::removeAll()
{
    weeks_.clear();
    emit weeksChanged();
    save();
}

void SuggestionTally::save()
{
    if (!writer_) {
        return;
    }
    Json::json weeks = Json::json::array();
    for (const Week& week : weeks_) {
        weeks.push_back(encodeWeek(week));
    }
    writer_->schedule([document = Json::json {{"version", currentVersion}, {"weeks", std::move(weeks)}}] {
        return std::optional<QByteArray>(Json::dump(document));
    });
}
