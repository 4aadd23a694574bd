#include "Services/Knowledge/KnowledgeBase.h"

#include "Utilities/JsonLenientField.h"

void to_json(Json::json& j, const KnowledgeBase& document)
{
    j = Json::json {
        {"version", document.version},
        {"entries", document.entries},
        {"migratedLegacy", document.migratedLegacy},
        {"probationChecks", document.probationChecks},
    };
    if (document.lastRun) {
        j["lastRun"] = *document.lastRun;
    }
    if (document.lastSummary) {
        j["lastSummary"] = *document.lastSummary;
    }
    if (document.lastCheck) {
        j["lastCheck"] = *document.lastCheck;
    }
    if (document.lastMergeSweep) {
        j["lastMergeSweep"] = *document.lastMergeSweep;
    }
}

void from_json(const Json::json& j, KnowledgeBase& document)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the knowledge document is not an object", &j);
    }
    document.version = Json::field<qint64>(j, "version", KnowledgeBase::currentVersion);
    document.entries = Json::lossyArray<KnowledgeEntry>(j, "entries");
    document.lastRun = Json::optionalField<QDateTime>(j, "lastRun");
    document.lastSummary = Json::optionalField<QString>(j, "lastSummary");
    document.lastCheck = Json::lenientField<KnowledgeCheck>(j, "lastCheck");
    document.migratedLegacy = Json::field<bool>(j, "migratedLegacy", false);
    document.lastMergeSweep = Json::lenientField<QDateTime>(j, "lastMergeSweep");
    document.probationChecks =
        Json::lenientField<std::vector<QDateTime>>(j, "probationChecks").value_or(std::vector<QDateTime>());
}
