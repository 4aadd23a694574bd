#include "Services/Knowledge/KnowledgeSupport.h"

#include "Utilities/JsonLenientField.h"

void to_json(Json::json& j, const KnowledgeSupport::Context& context)
{
    j = Json::json {
        {"key", context.key},
        {"apps", context.apps},
        {"weight", context.weight},
        {"messages", context.messages},
        {"dictations", context.dictations},
        {"people", context.people},
        {"first", context.first},
        {"last", context.last},
    };
    if (context.person) {
        j["person"] = *context.person;
    }
    if (context.surface) {
        j["surface"] = *context.surface;
    }
}

void from_json(const Json::json& j, KnowledgeSupport::Context& context)
{
    context.key = Json::strictValue<QString>(j.at("key"));
    context.first = Json::strictValue<QDateTime>(j.at("first"));
    context.last = Json::strictValue<QDateTime>(j.at("last"));
    context.person = Json::lenientField<QString>(j, "person");
    context.apps = Json::lenientField<QStringList>(j, "apps").value_or(QStringList());
    context.surface = Json::lenientField<InterfaceSurface>(j, "surface");
    context.weight = Json::lenientField<double>(j, "weight").value_or(0);
    context.messages = Json::lenientField<qint64>(j, "messages").value_or(0);
    context.dictations = Json::lenientField<qint64>(j, "dictations").value_or(0);
    context.people = Json::lenientField<qint64>(j, "people").value_or(0);
}

void to_json(Json::json& j, const KnowledgeSupport& support)
{
    j = Json::json {{"contexts", support.contexts}};
    if (support.other) {
        j["other"] = *support.other;
    }
}

void from_json(const Json::json& j, KnowledgeSupport& support)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the support is not an object", &j);
    }
    support.contexts = Json::lenientList<KnowledgeSupport::Context>(j, "contexts");
    support.other = Json::lenientField<KnowledgeSupport::Context>(j, "other");
}
