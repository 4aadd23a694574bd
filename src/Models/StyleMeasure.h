#pragma once

#include <QString>
#include <optional>

// The pure rules of measuring a writer's style that the stored records themselves rely on; the
// measuring of messages builds on them.
namespace StyleMeasure {

// The language code habits are counted under: trimmed, lower-cased and cut at the first "-" or
// "_" ("nb-NO" → "nb"), with the two written Norwegians as one ("nb" and "nn" → "no"); "auto"
// for none or nothing. Unlike a learning scope's language, regions and variants fold together.
QString normalizedLanguage(const std::optional<QString>& language);

}
