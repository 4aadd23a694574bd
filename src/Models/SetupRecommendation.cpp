#include "Models/SetupRecommendation.h"

#include "Models/ModelRecommendation.h"
#include "Models/WhisperLanguages.h"

#include <algorithm>
#include <unicode/locid.h>

namespace SetupRecommendation {

namespace {

const QSet<QString>& norwegianCodes()
{
    static const QSet<QString> codes {QStringLiteral("no"), QStringLiteral("nb"), QStringLiteral("nn"),
                                      QStringLiteral("auto")};
    return codes;
}

// The languages the Parakeet models transcribe.
const QSet<QString>& parakeetCodes()
{
    static const QSet<QString> codes {
        QStringLiteral("bg"), QStringLiteral("hr"), QStringLiteral("cs"), QStringLiteral("da"), QStringLiteral("nl"),
        QStringLiteral("en"), QStringLiteral("et"), QStringLiteral("fi"), QStringLiteral("fr"), QStringLiteral("de"),
        QStringLiteral("el"), QStringLiteral("hu"), QStringLiteral("it"), QStringLiteral("lv"), QStringLiteral("lt"),
        QStringLiteral("mt"), QStringLiteral("pl"), QStringLiteral("pt"), QStringLiteral("ro"), QStringLiteral("sk"),
        QStringLiteral("sl"), QStringLiteral("es"), QStringLiteral("sv"), QStringLiteral("ru"), QStringLiteral("uk"),
    };
    return codes;
}

std::optional<QString> languageOf(const icu::Locale& locale)
{
    if (locale.isBogus()) {
        return std::nullopt;
    }
    const QString language = QString::fromLatin1(locale.getLanguage());
    if (language.isEmpty() || language == QStringLiteral("und")) {
        return std::nullopt;
    }
    return language == QStringLiteral("nb") ? QStringLiteral("no") : language;
}

std::optional<QString> likelyLanguage(const QString& region)
{
    icu::Locale locale(QStringLiteral("und_%1").arg(region).toLatin1().constData());
    UErrorCode status = U_ZERO_ERROR;
    locale.addLikelySubtags(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return languageOf(locale);
}

double chipBase(const DeviceCapability::Chip& chip)
{
    switch (chip.kind) {
    case DeviceCapability::Chip::Kind::appleSilicon:
        return std::min(1.0, 0.6 + 0.12 * std::max(chip.generation - 1, 0));
    case DeviceCapability::Chip::Kind::unknown: return 0.5;
    case DeviceCapability::Chip::Kind::intel: return 0.3;
    }
    return 0.5;
}

double score(const AIModel& model, const DeviceCapability& capability)
{
    const double coreBonus = std::min(0.15, 0.02 * std::max(capability.performanceCoreCount - 4, 0));
    const double chipFactor = std::min(1.0, chipBase(capability.chip) + coreBonus);
    double result = 0.4 * (model.accuracy / 10.0) + 0.6 * (model.speed / 10.0) * (0.5 + 0.5 * chipFactor);
    result += std::clamp(0.01 * (capability.ramGB - model.minimumRAMGB), 0.0, 0.1);
    if (!capability.hasNeuralEngine && model.expectedSizeBytes > 1'000'000'000) {
        result -= 0.15;
    }
    return result;
}

bool admits(const AIModel& model, bool allEnglish, bool allParakeet, const DeviceCapability& capability,
            int systemMajor)
{
    return !model.isNorwegianSpecialized && (allEnglish || !model.isEnglishOnly())
        && (allParakeet || model.engine != TranscriptionEngineKind::parakeet) && capability.ramGB >= model.minimumRAMGB
        && systemMajor >= model.minimumMacOSMajor;
}

}

std::optional<QString> languageCode(const QString& identifier)
{
    // Both "nb-NO" and "nb_NO" name a locale; the tag form is the one ICU parses strictly.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(
        identifier.trimmed().replace(QLatin1Char('_'), QLatin1Char('-')).toStdString(), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return languageOf(locale);
}

QSet<QString> supportedLanguages()
{
    QSet<QString> codes;
    for (const WhisperLanguage& language : WhisperLanguages::all()) {
        codes.insert(language.code);
    }
    return codes;
}

QStringList languages(const QStringList& preferred, const std::optional<QString>& region,
                      const QSet<QString>& supported)
{
    QStringList codes;
    for (const QString& identifier : preferred) {
        if (const auto code = languageCode(identifier)) {
            codes.append(*code);
        }
    }
    if (region) {
        if (const auto code = likelyLanguage(*region)) {
            codes.append(*code);
        }
    }
    const auto first = std::find_if(codes.cbegin(), codes.cend(), [&supported](const QString& code) {
        return code != QStringLiteral("en") && supported.contains(code);
    });
    if (first == codes.cend()) {
        return {QStringLiteral("en")};
    }
    return {*first, QStringLiteral("en")};
}

const AIModel* bestModel(const std::vector<AIModel>& catalogue, const QStringList& languageCodes,
                         const DeviceCapability& capability, int systemMajor)
{
    const bool allEnglish = std::all_of(languageCodes.cbegin(), languageCodes.cend(),
                                        [](const QString& code) { return code == QStringLiteral("en"); });
    const bool allParakeet = std::all_of(languageCodes.cbegin(), languageCodes.cend(),
                                         [](const QString& code) { return parakeetCodes().contains(code); });
    const AIModel* best = nullptr;
    double bestScore = 0;
    for (const AIModel& model : catalogue) {
        if (!admits(model, allEnglish, allParakeet, capability, systemMajor)) {
            continue;
        }
        const double modelScore = score(model, capability);
        // Only a strictly better score replaces the best, so ties go to the earlier entry.
        if (best == nullptr || modelScore > bestScore) {
            best = &model;
            bestScore = modelScore;
        }
    }
    return best;
}

const AIModel& speechModel(const QStringList& languageCodes, const DeviceCapability& capability, int systemMajor)
{
    const AIModel& fallback = ModelRecommendation::recommendedModel(capability, AIModel::UseCase::dictation);
    const bool namesNorwegian = std::any_of(languageCodes.cbegin(), languageCodes.cend(),
                                            [](const QString& code) { return norwegianCodes().contains(code); });
    if (languageCodes.isEmpty() || namesNorwegian) {
        return fallback;
    }
    const AIModel* best = bestModel(AIModel::availableModels(), languageCodes, capability, systemMajor);
    return best != nullptr ? *best : fallback;
}

const OllamaQuickModel& localModel(int ramGB)
{
    const QString id = ramGB > 15 ? QStringLiteral("qwen3.5:9b") : QStringLiteral("qwen3.5:4b");
    const auto& models = OllamaQuickModel::all();
    return *std::find_if(models.cbegin(), models.cend(),
                         [&id](const OllamaQuickModel& model) { return model.id == id; });
}

}
