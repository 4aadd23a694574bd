#include "Models/AIModel.h"

#include "Models/CustomWhisperModelCatalog.h"

namespace {

constexpr qint64 unknownVariantExpectedSize = 50'000'000;

const QString norwegianSmallRepository = QStringLiteral("NbAiLab/nb-whisper-small");
const QString norwegianMediumRepository = QStringLiteral("NbAiLab/nb-whisper-medium");

std::vector<AIModel> builtInModels()
{
    using Kind = TranscriptionEngineKind;
    return {
        {.name = "Whisper Large v3 Turbo",
         .variant = "openai_whisper-large-v3_turbo",
         .details = "Multilingual • Most accurate",
         .rating = "Excellent",
         .size = "1.6 GB",
         .speed = 7.0,
         .accuracy = 9.5,
         .expectedSizeBytes = 1'400'000'000,
         .minimumRAMGB = 8},
        {.name = "Whisper Medium",
         .variant = "openai_whisper-medium",
         .details = "Multilingual • Balanced",
         .rating = "Great",
         .size = "1.5 GB",
         .speed = 5.5,
         .accuracy = 8.9,
         .expectedSizeBytes = 1'300'000'000,
         .minimumRAMGB = 8},
        {.name = "Whisper Small",
         .variant = "openai_whisper-small.en",
         .details = "English only • Balanced",
         .rating = "Recommended",
         .size = "244 MB",
         .speed = 8.0,
         .accuracy = 8.5,
         .expectedSizeBytes = 200'000'000,
         .minimumRAMGB = 4},
        {.name = "Whisper Base",
         .variant = "openai_whisper-base.en",
         .details = "English only • Fast and light",
         .rating = "Good",
         .size = "74 MB",
         .speed = 9.0,
         .accuracy = 7.5,
         .expectedSizeBytes = 70'000'000,
         .minimumRAMGB = 2},
        {.name = "Whisper Tiny",
         .variant = "openai_whisper-tiny",
         .details = "Multilingual • Fastest",
         .rating = "Basic",
         .size = "39 MB",
         .speed = 9.5,
         .accuracy = 6.0,
         .expectedSizeBytes = 30'000'000,
         .minimumRAMGB = 2},
        {.name = "NB-Whisper Small",
         .variant = "nb-whisper-small",
         .details = "Norwegian Bokmål and Nynorsk • Faster",
         .rating = "Recommended",
         .size = "~464 MB",
         .speed = 7.8,
         .accuracy = 8.7,
         .expectedSizeBytes = 450'000'000,
         .minimumRAMGB = 4,
         .modelRepository = norwegianSmallRepository,
         .minimumMacOSMajor = 14,
         .isNorwegianSpecialized = true},
        {.name = "NB-Whisper Medium",
         .variant = "nb-whisper-medium",
         .details = "Norwegian Bokmål and Nynorsk • More accurate",
         .rating = "Excellent",
         .size = "~1.5 GB",
         .speed = 6.0,
         .accuracy = 9.2,
         .expectedSizeBytes = 1'300'000'000,
         .minimumRAMGB = 8,
         .modelRepository = norwegianMediumRepository,
         .minimumMacOSMajor = 14,
         .isNorwegianSpecialized = true},
        // The Parakeet entries keep the default repository: their files come from the sources table,
        // and they must not make a repository count as one that holds Whisper models.
        {.name = "Parakeet TDT v3",
         .variant = "parakeet-tdt-0.6b-v3",
         .details = "25 languages • Very fast",
         .rating = "Excellent",
         .size = "~2 GB",
         .speed = 9.7,
         .accuracy = 9.2,
         .expectedSizeBytes = 500'000'000,
         .minimumRAMGB = 4,
         .engine = Kind::parakeet},
        {.name = "Parakeet TDT v2",
         .variant = "parakeet-tdt-0.6b-v2",
         .details = "English only • Fastest",
         .rating = "Excellent",
         .size = "~2 GB",
         .speed = 9.8,
         .accuracy = 9.1,
         .expectedSizeBytes = 500'000'000,
         .minimumRAMGB = 4,
         .engine = Kind::parakeet,
         .englishOnlyOverride = true},
        {.name = "Parakeet TDT-CTC 110M",
         .variant = "parakeet-tdt-ctc-110m",
         .details = "English only • Small and fast",
         .rating = "Great",
         .size = "~450 MB",
         .speed = 9.9,
         .accuracy = 8.5,
         .expectedSizeBytes = 200'000'000,
         .minimumRAMGB = 2,
         .engine = Kind::parakeet,
         .englishOnlyOverride = true},
    };
}

// The first entry with exactly this variant, built-in entries first.
std::optional<AIModel> lookUp(const QString& variant, const DefaultsStore& defaults)
{
    for (auto& model : AIModel::catalogModels(defaults)) {
        if (model.variant == variant) {
            return std::move(model);
        }
    }
    return std::nullopt;
}

}

const std::vector<AIModel>& AIModel::availableModels()
{
    static const std::vector<AIModel> models = builtInModels();
    return models;
}

std::vector<AIModel> AIModel::catalogModels(const DefaultsStore& defaults)
{
    std::vector<AIModel> models = availableModels();
    for (auto& custom : CustomWhisperModelCatalog::models(defaults)) {
        models.push_back(std::move(custom));
    }
    return models;
}

TranscriptionEngineKind AIModel::engineKind(const QString& variant, const DefaultsStore& defaults)
{
    const auto model = lookUp(variant, defaults);
    return model ? model->engine : TranscriptionEngineKind::whisper;
}

QString AIModel::modelRepositoryFor(const QString& variant, const DefaultsStore& defaults)
{
    const auto model = lookUp(variant, defaults);
    return model ? model->modelRepository : defaultWhisperRepository;
}

qint64 AIModel::expectedSize(const QString& variant, const DefaultsStore& defaults)
{
    const auto model = lookUp(variant, defaults);
    return model ? model->expectedSizeBytes : unknownVariantExpectedSize;
}

QSet<QString> AIModel::whisperModelRepositories(const DefaultsStore& defaults)
{
    QSet<QString> repositories;
    for (const auto& model : catalogModels(defaults)) {
        if (model.engine == TranscriptionEngineKind::whisper) {
            repositories.insert(model.modelRepository);
        }
    }
    return repositories;
}

QString AIModel::speedTier() const
{
    if (speed >= 9.5) {
        return QStringLiteral("Blazing");
    }
    if (speed >= 8.5) {
        return QStringLiteral("Very fast");
    }
    if (speed >= 7) {
        return QStringLiteral("Fast");
    }
    if (speed >= 5.5) {
        return QStringLiteral("Steady");
    }
    return QStringLiteral("Relaxed");
}

QString AIModel::accuracyTier() const
{
    if (accuracy >= 9.3) {
        return QStringLiteral("Flawless");
    }
    if (accuracy >= 8.7) {
        return QStringLiteral("Sharp");
    }
    if (accuracy >= 8) {
        return QStringLiteral("Reliable");
    }
    if (accuracy >= 7) {
        return QStringLiteral("Solid");
    }
    return QStringLiteral("Rough");
}

bool AIModel::isEnglishOnly() const
{
    return englishOnlyOverride.value_or(variant.endsWith(QStringLiteral(".en")));
}

std::optional<QString> AIModel::ramWarning(int deviceRAMGB) const
{
    if (deviceRAMGB >= minimumRAMGB) {
        return std::nullopt;
    }
    return QStringLiteral("Needs %1 GB of memory. This computer has %2 GB.").arg(minimumRAMGB).arg(deviceRAMGB);
}

std::optional<QString> AIModel::macOSWarning() const
{
    return std::nullopt;
}

QString toRaw(AIModel::UseCase useCase)
{
    switch (useCase) {
    case AIModel::UseCase::dictation: return QStringLiteral("dictation");
    case AIModel::UseCase::balanced: return QStringLiteral("balanced");
    case AIModel::UseCase::transcription: return QStringLiteral("transcription");
    }
    return {};
}

template <>
std::optional<AIModel::UseCase> fromRaw<AIModel::UseCase>(const QString& raw)
{
    using UseCase = AIModel::UseCase;
    return firstWithRaw<UseCase>(raw, {UseCase::dictation, UseCase::balanced, UseCase::transcription});
}
