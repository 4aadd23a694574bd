#include "Services/Knowledge/KnowledgeEvidence.h"

#include "Utilities/JsonLenientField.h"

void to_json(Json::json& j, const KnowledgeEvidence& evidence)
{
    j = Json::json {
        {"date", evidence.date},
        {"source", evidence.source},
    };
    if (evidence.app) {
        j["app"] = *evidence.app;
    }
    if (evidence.surface) {
        j["surface"] = *evidence.surface;
    }
    if (evidence.historyID) {
        j["historyID"] = *evidence.historyID;
    }
    if (evidence.person) {
        j["person"] = *evidence.person;
    }
    if (evidence.cause) {
        j["cause"] = *evidence.cause;
    }
}

void from_json(const Json::json& j, KnowledgeEvidence& evidence)
{
    evidence.date = Json::strictValue<QDateTime>(j.at("date"));
    evidence.source = Json::strictValue<KnowledgeSource>(j.at("source"));
    evidence.app = Json::lenientField<QString>(j, "app");
    evidence.surface = Json::lenientField<InterfaceSurface>(j, "surface");
    evidence.historyID = Json::lenientField<QUuid>(j, "historyID");
    evidence.person = Json::lenientField<QString>(j, "person");
    evidence.cause = Json::lenientField<EvidenceCause>(j, "cause");
}
