#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QStringList>
#include <optional>

// How a tool's printed output is cut into lines and JSON objects.
namespace AgentHarnessOutputText {

// The text cut at every line break (LF, CR, CRLF, VT, FF, NEL, LS, PS), empty lines kept.
QStringList splitLines(const QString& text);
// The same without the empty lines.
QStringList lines(const QString& text);
// The text without leading and trailing spaces and tabs (line breaks stay).
QString trimmedOfSpacesAndTabs(const QString& text);
// The line as a JSON object, when it is one after trimming spaces and tabs.
std::optional<Json::json> jsonObject(const QString& line);
// The member as a string, when it is one.
std::optional<QString> stringMember(const Json::json& object, const char* key);

}
