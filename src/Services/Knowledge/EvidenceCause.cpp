#include "Services/Knowledge/EvidenceCause.h"

#include "Services/Knowledge/WrittenMessage.h"

#include <algorithm>

QString toRaw(EvidenceCause cause)
{
    switch (cause) {
    case EvidenceCause::message: return QStringLiteral("message");
    case EvidenceCause::dictation: return QStringLiteral("dictation");
    case EvidenceCause::suggestionTaken: return QStringLiteral("suggestionTaken");
    case EvidenceCause::suggestionChanged: return QStringLiteral("suggestionChanged");
    case EvidenceCause::turnedDown: return QStringLiteral("turnedDown");
    case EvidenceCause::draftNotUsed: return QStringLiteral("draftNotUsed");
    case EvidenceCause::consolidation: return QStringLiteral("consolidation");
    case EvidenceCause::check: return QStringLiteral("check");
    }
    Q_UNREACHABLE();
}

template <>
std::optional<EvidenceCause> fromRaw<EvidenceCause>(const QString& raw)
{
    return firstWithRaw<EvidenceCause>(raw, allEvidenceCauses);
}

EvidenceCause evidenceCauseOf(const WrittenMessage& message)
{
    if (message.source == KnowledgeSource::dictated) {
        return EvidenceCause::dictation;
    }
    using Ending = SuggestionOutcome::Ending;
    const auto any = [&](auto matches) {
        return std::any_of(message.suggestions.cbegin(), message.suggestions.cend(), matches);
    };
    if (any([](const SuggestionOutcome& outcome) {
            return outcome.ending() == Ending::taken && outcome.wasChanged();
        })) {
        return EvidenceCause::suggestionChanged;
    }
    if (any([](const SuggestionOutcome& outcome) { return outcome.ending() == Ending::notUsed; })) {
        return EvidenceCause::draftNotUsed;
    }
    if (any([](const SuggestionOutcome& outcome) {
            return outcome.ending() == Ending::turnedDown || outcome.ending() == Ending::removed;
        })) {
        return EvidenceCause::turnedDown;
    }
    if (any([](const SuggestionOutcome& outcome) { return outcome.ending() == Ending::taken; })) {
        return EvidenceCause::suggestionTaken;
    }
    return EvidenceCause::message;
}

void to_json(Json::json& j, EvidenceCause cause)
{
    rawToJson(j, cause);
}

void from_json(const Json::json& j, EvidenceCause& cause)
{
    rawFromJson(j, cause);
}
