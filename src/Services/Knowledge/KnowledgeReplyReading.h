#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading a model's reply to a knowledge request: the one JSON object in it, taken leniently
// element by element, and the texts in it made fit to keep. Any thread.
namespace KnowledgeReplyReading {

// Thrown by the element readers to drop the one element being read.
struct Unreadable { };

// The text from the reply's first "{" through its last "}" as a JSON object, whatever prose or
// code fence stands around it; nothing when there is no such span or it is not an object.
std::optional<Json::json> object(const QString& reply);

// A text under the key; nothing when it is absent or null. Anything else throws `Unreadable`.
std::optional<QString> optionalText(const Json::json& object, const char* key);
// The text elements of an array; other elements are dropped one by one.
QStringList texts(const Json::json& array);
// The text elements of an array under the key; none when it is absent or null. A value that is not
// an array throws `Unreadable`.
QStringList optionalTexts(const Json::json& object, const char* key);

// The elements under the key that `read` can read, in order, dropping each one it throws
// `Unreadable` for; none when the key is absent or null, nothing when it holds anything but an
// array.
template <typename Reading>
std::optional<std::vector<Reading>> readList(const Json::json& reply, const char* key,
                                             Reading (*read)(const Json::json&))
{
    std::vector<Reading> readings;
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) {
        return readings;
    }
    if (!found->is_array()) {
        return std::nullopt;
    }
    for (const Json::json& element : *found) {
        try {
            readings.push_back(read(element));
        } catch (const Unreadable&) {
        }
    }
    return readings;
}

// A text a model wrote for the notes, on one line and trimmed; nothing when that leaves it empty,
// longer than `limit` user-visible characters, or not safe to keep (`KnowledgeLearning::isSafe`).
std::optional<QString> cleaned(const QString& text, qsizetype limit);

}
