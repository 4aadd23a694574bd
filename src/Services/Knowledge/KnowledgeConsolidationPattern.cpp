#include "Services/Knowledge/KnowledgeConsolidationPattern.h"

using KnowledgeConsolidation::Pattern;

QString KnowledgeConsolidation::toRaw(Pattern pattern)
{
    switch (pattern) {
    case Pattern::changedOverTime: return QStringLiteral("changed over time");
    case Pattern::oneContext: return QStringLiteral("one place");
    case Pattern::unclear: return QStringLiteral("unclear");
    case Pattern::noise: return QStringLiteral("noise");
    case Pattern::similar: return QStringLiteral("similar");
    }
    Q_UNREACHABLE();
}

template <>
std::optional<Pattern> fromRaw<Pattern>(const QString& raw)
{
    return firstWithRaw<Pattern>(raw, KnowledgeConsolidation::allPatterns);
}
