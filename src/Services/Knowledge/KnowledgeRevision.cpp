#include "Services/Knowledge/KnowledgeRevision.h"

#include "Utilities/JsonLenientField.h"

void KnowledgeRevision::keep(KnowledgeRevision revision, std::vector<KnowledgeRevision>& earlier)
{
    earlier.push_back(std::move(revision));
    if (earlier.size() > maximumKept) {
        earlier.erase(earlier.begin(), earlier.end() - static_cast<std::ptrdiff_t>(maximumKept));
    }
}

void to_json(Json::json& j, const KnowledgeRevision& revision)
{
    j = Json::json {
        {"subject", revision.subject},
        {"text", revision.text},
        {"written", revision.written},
        {"replaced", revision.replaced},
    };
    if (revision.reason) {
        j["reason"] = *revision.reason;
    }
    if (revision.context) {
        j["context"] = *revision.context;
    }
}

void from_json(const Json::json& j, KnowledgeRevision& revision)
{
    revision.subject = Json::strictValue<QString>(j.at("subject"));
    revision.text = Json::strictValue<QString>(j.at("text"));
    revision.written = Json::strictValue<QDateTime>(j.at("written"));
    revision.replaced = Json::strictValue<QDateTime>(j.at("replaced"));
    revision.reason = Json::lenientField<KnowledgeChangeReason>(j, "reason");
    revision.context = Json::lenientField<QString>(j, "context");
}
