#include "Services/ChatMessage.h"

ChatMessage ChatMessage::system(const QString& content)
{
    return {QStringLiteral("system"), content};
}

ChatMessage ChatMessage::user(const QString& content)
{
    return {QStringLiteral("user"), content};
}

void to_json(Json::json& j, const ChatMessage& message)
{
    j = Json::json {{"role", message.role}, {"content", message.content}};
}
