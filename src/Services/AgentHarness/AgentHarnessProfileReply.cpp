#include "Services/AgentHarness/AgentHarnessOutputText.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Utilities/IcuRegex.h"

#include <ranges>

namespace AgentHarnessProfile {

namespace {

using Error = LLMPostProcessingError;
using AgentHarnessOutputText::jsonObject;
using AgentHarnessOutputText::lines;
using AgentHarnessOutputText::stringMember;

// From the first "{" through the last "}", when that is a JSON object.
std::optional<Json::json> geminiObject(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('{'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('}'));
    if (first < 0 || last < first) {
        return std::nullopt;
    }
    return AgentHarnessOutputText::jsonObject(text.mid(first, last - first + 1));
}

bool hasType(const Json::json& object, std::initializer_list<const char*> types)
{
    const auto type = stringMember(object, "type");
    return type && std::ranges::any_of(types, [&](const char* wanted) { return *type == QLatin1String(wanted); });
}

AgentHarnessReply resultReply(const QString& output)
{
    const QStringList outputLines = lines(output);
    for (const QString& line : std::views::reverse(outputLines)) {
        const auto object = jsonObject(line);
        if (!object || !hasType(*object, {"result"})) {
            continue;
        }
        const QString result = stringMember(*object, "result").value_or(QString());
        const QString subtype = stringMember(*object, "subtype").value_or(QStringLiteral("success"));
        if (subtype.contains(QLatin1String("max_turns"))) {
            return {cleanedReply(result), true};
        }
        const auto isError = object->find("is_error");
        if ((isError != object->end() && isError->is_boolean() && isError->get<bool>())
            || subtype != QLatin1String("success")) {
            throw failure(result);
        }
        return {cleanedReply(result)};
    }
    throw Error(Error::Case::invalidResponse);
}

QString codexErrorMessage(const Json::json& event)
{
    const auto error = event.find("error");
    if (error != event.end() && error->is_object()) {
        if (auto message = stringMember(*error, "message")) {
            return *message;
        }
    }
    return stringMember(event, "message").value_or(QString());
}

AgentHarnessReply codexReply(const QString& output)
{
    std::optional<QString> agentMessage;
    std::optional<QString> errorMessage;
    for (const QString& line : lines(output)) {
        const auto event = jsonObject(line);
        if (!event) {
            continue;
        }
        if (hasType(*event, {"turn.failed"})) {
            throw failure(codexErrorMessage(*event));
        }
        if (hasType(*event, {"error"})) {
            errorMessage = codexErrorMessage(*event);
        } else if (hasType(*event, {"item.completed"})) {
            const auto item = event->find("item");
            if (item != event->end() && item->is_object() && hasType(*item, {"agent_message"})) {
                if (auto text = stringMember(*item, "text")) {
                    agentMessage = std::move(text);
                }
            }
        }
    }
    if (agentMessage) {
        return {cleanedReply(*agentMessage)};
    }
    if (errorMessage) {
        throw failure(*errorMessage);
    }
    throw Error(Error::Case::invalidResponse);
}

AgentHarnessReply geminiReply(const QString& output)
{
    const auto object = geminiObject(output);
    if (!object) {
        throw Error(Error::Case::invalidResponse);
    }
    const auto error = object->find("error");
    if (error != object->end() && error->is_object()) {
        QStringList parts;
        for (const char* key : {"type", "message"}) {
            if (auto part = stringMember(*error, key)) {
                parts.append(*part);
            }
        }
        throw failure(parts.join(QLatin1Char(' ')));
    }
    if (auto response = stringMember(*object, "response")) {
        return {cleanedReply(*response)};
    }
    throw Error(Error::Case::invalidResponse);
}

AgentHarnessReply copilotReply(const QString& output, bool includesUsageSummary)
{
    const QString text =
        cleanedReply(removingCopilotNotices(includesUsageSummary ? removingCopilotUsageSummary(output) : output));
    if (auto failure = copilotFailure(text)) {
        throw *failure;
    }
    return {text};
}

// Whether some line is a JSON object of one of the types; lines without the first type's word
// are passed over unparsed, as this runs after every chunk of output.
bool hasLineOfType(const QByteArray& output, std::initializer_list<const char*> types)
{
    if (std::ranges::none_of(types, [&](const char* type) { return output.contains(type); })) {
        return false;
    }
    return std::ranges::any_of(lines(QString::fromUtf8(output)), [&](const QString& line) {
        if (std::ranges::none_of(types, [&](const char* type) { return line.contains(QLatin1String(type)); })) {
            return false;
        }
        const auto object = jsonObject(line);
        return object && hasType(*object, types);
    });
}

bool isLatin1WhiteSpace(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0;
}

bool endsWithGeminiObject(const QByteArray& output)
{
    qsizetype end = output.size();
    while (end > 0 && isLatin1WhiteSpace(output[end - 1])) {
        --end;
    }
    return end > 0 && output[end - 1] == '}' && geminiObject(QString::fromUtf8(output)).has_value();
}

}

AgentHarnessReply parseReply(const QByteArray& output, AgentHarnessOutputFormat format)
{
    const QString text = QString::fromUtf8(output);
    switch (format.kind) {
    case AgentHarnessOutputFormat::Kind::copilotText: return copilotReply(text, format.includesUsageSummary);
    case AgentHarnessOutputFormat::Kind::resultJSON: return resultReply(text);
    case AgentHarnessOutputFormat::Kind::codexEvents: return codexReply(text);
    case AgentHarnessOutputFormat::Kind::geminiJSON: return geminiReply(text);
    case AgentHarnessOutputFormat::Kind::plainText: return {cleanedReply(text)};
    }
    throw Error(Error::Case::invalidResponse);
}

bool isReplyComplete(const QByteArray& output, AgentHarnessOutputFormat format)
{
    switch (format.kind) {
    case AgentHarnessOutputFormat::Kind::resultJSON: return hasLineOfType(output, {"result"});
    case AgentHarnessOutputFormat::Kind::codexEvents: return hasLineOfType(output, {"turn.completed", "turn.failed"});
    case AgentHarnessOutputFormat::Kind::geminiJSON: return endsWithGeminiObject(output);
    case AgentHarnessOutputFormat::Kind::copilotText:
    case AgentHarnessOutputFormat::Kind::plainText: return false;
    }
    return false;
}

QString cleanedReply(const QString& text)
{
    static const auto terminalEscape = IcuRegex::compile(QStringLiteral("\\x{1B}\\[[0-9;?]*[ -/]*[@-~]"));
    QString cleaned = terminalEscape->replaceAll(text, QString()).trimmed();
    const QString fence = QStringLiteral("```");
    if (cleaned.startsWith(fence) && cleaned.endsWith(fence) && cleaned.size() > 5) {
        QStringList fenced = cleaned.split(QLatin1Char('\n'));
        if (fenced.size() >= 2) {
            fenced.removeFirst();
            fenced.removeLast();
            cleaned = fenced.join(QLatin1Char('\n')).trimmed();
        }
    }
    const QString openingTag = QStringLiteral("<dictation>");
    const QString closingTag = QStringLiteral("</dictation>");
    if (cleaned.startsWith(openingTag) && cleaned.endsWith(closingTag)) {
        cleaned = cleaned.mid(openingTag.size(), cleaned.size() - openingTag.size() - closingTag.size()).trimmed();
    }
    return cleaned;
}

}
