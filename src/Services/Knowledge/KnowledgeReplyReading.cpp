#include "Services/Knowledge/KnowledgeReplyReading.h"

#include "Services/Knowledge/KnowledgeLearning.h"
#include "Utilities/TextMetrics.h"

namespace KnowledgeReplyReading {

using Json::json;

std::optional<json> object(const QString& reply)
{
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = reply.lastIndexOf(u'}');
    if (open < 0 || close <= open) {
        return std::nullopt;
    }
    std::optional<json> object = Json::parse(reply.sliced(open, close - open + 1).toUtf8());
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    return object;
}

std::optional<QString> optionalText(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw Unreadable {};
    }
    return QString::fromStdString(found->get<std::string>());
}

QStringList texts(const json& array)
{
    QStringList result;
    for (const json& element : array) {
        if (element.is_string()) {
            result.append(QString::fromStdString(element.get<std::string>()));
        }
    }
    return result;
}

QStringList optionalTexts(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        throw Unreadable {};
    }
    return texts(*found);
}

std::optional<QString> cleaned(const QString& text, qsizetype limit)
{
    QString joined = text;
    joined.replace(u'\n', u' ');
    joined = joined.trimmed();
    if (joined.isEmpty() || TextMetrics::graphemeCount(joined) > limit || !KnowledgeLearning::isSafe(joined)) {
        return std::nullopt;
    }
    return joined;
}

}
