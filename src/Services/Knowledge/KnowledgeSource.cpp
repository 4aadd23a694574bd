#include "Services/Knowledge/KnowledgeSource.h"

QString toRaw(KnowledgeSource source)
{
    switch (source) {
    case KnowledgeSource::typed: return QStringLiteral("typed");
    case KnowledgeSource::dictated: return QStringLiteral("dictated");
    }
    Q_UNREACHABLE();
}

template <>
std::optional<KnowledgeSource> fromRaw<KnowledgeSource>(const QString& raw)
{
    return firstWithRaw<KnowledgeSource>(raw, allKnowledgeSources);
}

void to_json(Json::json& j, KnowledgeSource source)
{
    rawToJson(j, source);
}

void from_json(const Json::json& j, KnowledgeSource& source)
{
    rawFromJson(j, source);
}
