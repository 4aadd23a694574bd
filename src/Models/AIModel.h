#pragma once

#include "Models/RawValue.h"
#include "Models/TranscriptionEngineKind.h"
#include "Utilities/AppEnvironment.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

class DefaultsStore;

// One entry of the speech-model catalogue. Speech models are named everywhere by their variant;
// lookups by variant are exact and case-sensitive, and an unknown variant counts as a Whisper
// model of the default repository.
struct AIModel {
    // What the user mostly wants a model for; it weighs speed against accuracy when one is
    // recommended.
    enum class UseCase {
        dictation,
        balanced,
        transcription,
    };

    // The public repository of the ggml Whisper files.
    static inline const QString defaultWhisperRepository = QStringLiteral("ggerganov/whisper.cpp");

    // Fresh for every entry built, so stable within a run only.
    QUuid id = QUuid::createUuid();
    QString name;
    QString variant;
    QString details;
    QString rating;
    QString size; // as shown; expectedSizeBytes judges whether a download is complete
    double speed = 0; // 0 to 10
    double accuracy = 0; // 0 to 10
    qint64 expectedSizeBytes = 0;
    int minimumRAMGB = 0;
    TranscriptionEngineKind engine = TranscriptionEngineKind::whisper;
    std::optional<bool> englishOnlyOverride = std::nullopt;
    QString modelRepository = defaultWhisperRepository;
    int minimumMacOSMajor = 13; // kept with the catalogue; no Linux release depends on it
    bool isNorwegianSpecialized = false;
    bool isCustom = false;

    bool operator==(const AIModel&) const = default;

    // The built-in catalogue, built on first use.
    static const std::vector<AIModel>& availableModels();
    // The built-in catalogue followed by the user's own Whisper models, read anew on every call.
    static std::vector<AIModel> catalogModels(const DefaultsStore& defaults = AppEnvironment::defaults());

    static TranscriptionEngineKind engineKind(const QString& variant,
                                              const DefaultsStore& defaults = AppEnvironment::defaults());
    static QString modelRepositoryFor(const QString& variant,
                                      const DefaultsStore& defaults = AppEnvironment::defaults());
    static qint64 expectedSize(const QString& variant, const DefaultsStore& defaults = AppEnvironment::defaults());
    // The repositories that hold Whisper models, the user's own included.
    static QSet<QString> whisperModelRepositories(const DefaultsStore& defaults = AppEnvironment::defaults());

    QString speedTier() const;
    QString accuracyTier() const;
    bool isEnglishOnly() const;
    std::optional<QString> ramWarning(int deviceRAMGB) const;
    // Every model runs on any Linux system, so there is never an operating-system warning.
    std::optional<QString> macOSWarning() const;
};

QString toRaw(AIModel::UseCase useCase);

// Nothing for a text that names no use case.
template <>
std::optional<AIModel::UseCase> fromRaw<AIModel::UseCase>(const QString& raw);
