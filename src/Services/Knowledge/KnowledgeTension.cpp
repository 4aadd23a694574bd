#include "Services/Knowledge/KnowledgeTension.h"

#include "Services/Knowledge/KnowledgeLearning.h"
#include "Services/Knowledge/KnowledgeScope.h"
#include "Utilities/JsonLenientField.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace {

constexpr qsizetype longestKept = 160;
constexpr qsizetype longestCut = 320;

bool isPunctuationOrSpace(const QString& character)
{
    const char32_t first = character.toUcs4().front();
    return QChar::isPunct(first) || QChar::isSpace(first);
}

}

std::optional<QString> KnowledgeTension::cleaned(const QString& text)
{
    const QString flat = KnowledgeScope::flattened(text);
    const qsizetype length = TextMetrics::graphemeCount(flat);
    if (flat.isEmpty() || length > longestCut || !KnowledgeLearning::isSafe(flat)) {
        return std::nullopt;
    }
    if (length <= longestKept) {
        return flat;
    }
    QString cut = TextMetrics::firstGraphemes(flat, longestKept - 1);
    if (const qsizetype space = cut.lastIndexOf(QLatin1Char(' ')); space >= 0) {
        cut.truncate(space);
    }
    const QStringList characters = TextMetrics::graphemes(cut);
    const auto kept = std::find_if_not(characters.cbegin(), characters.cend(), isPunctuationOrSpace);
    const auto keptEnd = std::find_if_not(characters.crbegin(), std::make_reverse_iterator(kept), isPunctuationOrSpace);
    return QStringList(kept, keptEnd.base()).join(QString()) + QChar(0x2026);
}

SupportPlace KnowledgeTension::place() const
{
    return SupportPlace {context, std::nullopt, person, app, surface};
}

void to_json(Json::json& j, const KnowledgeTension& tension)
{
    j = Json::json {
        {"id", tension.id},         {"says", tension.says},   {"context", tension.context},   {"date", tension.date},
        {"source", tension.source}, {"count", tension.count}, {"lastSeen", tension.lastSeen},
    };
    if (tension.person) {
        j["person"] = *tension.person;
    }
    if (tension.app) {
        j["app"] = *tension.app;
    }
    if (tension.surface) {
        j["surface"] = *tension.surface;
    }
    if (tension.cause) {
        j["cause"] = *tension.cause;
    }
    if (tension.historyID) {
        j["historyID"] = *tension.historyID;
    }
}

void from_json(const Json::json& j, KnowledgeTension& tension)
{
    tension.id = Json::strictValue<QUuid>(j.at("id"));
    tension.says = Json::strictValue<QString>(j.at("says"));
    tension.context = Json::strictValue<QString>(j.at("context"));
    tension.date = Json::strictValue<QDateTime>(j.at("date"));
    tension.person = Json::lenientField<QString>(j, "person");
    tension.app = Json::lenientField<QString>(j, "app");
    tension.surface = Json::lenientField<InterfaceSurface>(j, "surface");
    tension.source = Json::lenientField<KnowledgeSource>(j, "source").value_or(KnowledgeSource::typed);
    tension.cause = Json::lenientField<EvidenceCause>(j, "cause");
    tension.historyID = Json::lenientField<QUuid>(j, "historyID");
    tension.count = std::max<qint64>(1, Json::lenientField<qint64>(j, "count").value_or(1));
    tension.lastSeen = std::max(tension.date, Json::lenientField<QDateTime>(j, "lastSeen").value_or(tension.date));
}
