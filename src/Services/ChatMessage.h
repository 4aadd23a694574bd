#pragma once

#include "Utilities/Json.h"

#include <QString>

// One message of a chat request: the instruction as "system", the text to work on as "user".
struct ChatMessage {
    QString role;
    QString content;

    static ChatMessage system(const QString& content);
    static ChatMessage user(const QString& content);

    bool operator==(const ChatMessage&) const = default;
};

void to_json(Json::json& j, const ChatMessage& message);
