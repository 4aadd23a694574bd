#include "Services/Knowledge/KnowledgeProbationJudgment.h"

#include "Services/Knowledge/KnowledgeReplyReading.h"

namespace KnowledgeProbationCheck {

std::optional<QString> parseJudgment(const QString& reply)
{
    const std::optional<Json::json> object = KnowledgeReplyReading::object(reply);
    if (!object) {
        return std::nullopt;
    }
    std::optional<QString> closer;
    try {
        closer = KnowledgeReplyReading::optionalText(*object, "closer");
    } catch (const KnowledgeReplyReading::Unreadable&) {
        return std::nullopt;
    }
    if (!closer) {
        return std::nullopt;
    }
    const QString answer = closer->toLower();
    if (answer == u"a" || answer == u"b" || answer == u"same") {
        return answer;
    }
    return std::nullopt;
}

Verdict verdict(const QString& first, const QString& second)
{
    if (first == u"b" && second == u"a") {
        return Verdict::newer;
    }
    if (first == u"a" && second == u"b") {
        return Verdict::earlier;
    }
    return Verdict::even;
}

}
