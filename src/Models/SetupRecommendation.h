#pragma once

#include "Models/AIModel.h"
#include "Models/DeviceCapability.h"
#include "Models/OllamaQuickModel.h"

#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

// What the setup guide proposes before the user has chosen: the languages to start with, the
// speech model for them on this computer, and a local rewriting model for its memory.
namespace SetupRecommendation {

// The language code of a locale identifier ("nb-NO" → "no", "zh-Hans-CN" → "zh"); none when it
// names no language. Norwegian Bokmål is reported as "no", the code the language table uses.
std::optional<QString> languageCode(const QString& identifier);

// The codes of the transcription-language table.
QSet<QString> supportedLanguages();

// English alone, or the first supported language other than English from the preferred
// languages, then the region's likely language, followed by English.
QStringList languages(const QStringList& preferred, const std::optional<QString>& region,
                      const QSet<QString>& supported = supportedLanguages());

// Every entry of the catalogue runs on any Linux system: the system major to pass.
inline constexpr int everySystemMajor = 1'000'000;

// Always a model: the best built-in model admitted for the languages on this computer, or the
// catalogue's general recommendation for dictation when none is admitted, the list is empty or
// it holds Norwegian or automatic detection.
const AIModel& speechModel(const QStringList& languageCodes, const DeviceCapability& capability, int systemMajor);
// The highest-scoring entry of the catalogue admitted for the languages on this computer (the
// earliest of equal scores); none when none is admitted.
const AIModel* bestModel(const std::vector<AIModel>& catalogue, const QStringList& languageCodes,
                         const DeviceCapability& capability, int systemMajor);

// A model that runs well in the given whole gigabytes of memory: the larger default above 15 GB.
const OllamaQuickModel& localModel(int ramGB);

}
