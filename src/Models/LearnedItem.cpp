#include "Models/LearnedItem.h"

LearnedItem::LearnedItem(LearnedItemKind kind, QString heard, QString written, QString language, LearningOrigin origin,
                         const QDateTime& now)
    : id(QUuid::createUuid())
    , kind(kind)
    , heard(std::move(heard))
    , written(std::move(written))
    , language(std::move(language))
    , origin(origin)
    , firstSeen(now)
    , lastSeen(now)
    , updatedAt(now)
{
}

bool LearnedItem::matches(const QString& language) const
{
    return this->language == language;
}

void to_json(Json::json& j, const LearnedItem& item)
{
    j = Json::json {
        {"id", item.id},
        {"kind", item.kind},
        {"heard", item.heard},
        {"written", item.written},
        {"language", item.language},
        {"origin", item.origin},
        {"status", item.status},
        {"evidence", item.evidence},
        {"dictations", item.dictations},
        {"days", item.days},
        {"confirmations", item.confirmations},
        {"contradictions", item.contradictions},
        {"reverts", item.reverts},
        {"misfires", item.misfires},
        {"firstSeen", item.firstSeen},
        {"lastSeen", item.lastSeen},
        {"updatedAt", item.updatedAt},
        {"removedByUser", item.removedByUser},
    };
    if (item.retiredReason) {
        j["retiredReason"] = *item.retiredReason;
    }
    if (item.isWordSwap) {
        j["isWordSwap"] = *item.isWordSwap;
    }
}

void from_json(const Json::json& j, LearnedItem& item)
{
    using Json::strictValue;
    item.id = strictValue<QUuid>(j.at("id"));
    item.kind = strictValue<LearnedItemKind>(j.at("kind"));
    item.heard = strictValue<QString>(j.at("heard"));
    item.written = strictValue<QString>(j.at("written"));
    item.language = strictValue<QString>(j.at("language"));
    item.origin = strictValue<LearningOrigin>(j.at("origin"));
    item.status = strictValue<LearnedItemStatus>(j.at("status"));
    item.evidence = strictValue<double>(j.at("evidence"));
    item.dictations = strictValue<qint64>(j.at("dictations"));
    item.days = strictValue<QStringList>(j.at("days"));
    item.confirmations = strictValue<qint64>(j.at("confirmations"));
    item.contradictions = strictValue<qint64>(j.at("contradictions"));
    item.reverts = strictValue<qint64>(j.at("reverts"));
    item.misfires = strictValue<qint64>(j.at("misfires"));
    item.firstSeen = strictValue<QDateTime>(j.at("firstSeen"));
    item.lastSeen = strictValue<QDateTime>(j.at("lastSeen"));
    item.updatedAt = strictValue<QDateTime>(j.at("updatedAt"));
    item.retiredReason = Json::optionalField<QString>(j, "retiredReason");
    item.removedByUser = strictValue<bool>(j.at("removedByUser"));
    item.isWordSwap = Json::optionalField<bool>(j, "isWordSwap");
}
