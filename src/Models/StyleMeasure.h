#pragma once

#include <QString>
#include <optional>

// The pure rules of measuring a writer's style that the stored records themselves rely on; the
// measuring of messages builds on them.
namespace StyleMeasure {

// Keys the habit counts are stored under: the language of a message whose language is unknown, a
// phrase holding words of the writer's own, and a message without the phrase.
inline const QString unknownLanguage = QStringLiteral("auto");
inline const QString ownWords = QStringLiteral("other");
inline const QString noPhrase = QStringLiteral("none");

// The language code habits are counted under: trimmed, lower-cased and cut at the first "-" or
// "_" ("nb-NO" → "nb"), with the two written Norwegians as one ("nb" and "nn" → "no"); "auto"
// for none or nothing. Unlike a learning scope's language, regions and variants fold together.
QString normalizedLanguage(const std::optional<QString>& language);

}
