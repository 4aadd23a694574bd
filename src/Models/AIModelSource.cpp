#include "Models/AIModelSource.h"

#include "Models/AIModel.h"

#include <array>

namespace {

// The commit each repository's files are taken from. Every one still follows the main branch and
// must be pinned to a commit whose files have been checked.
const QString whisperCppRevision = QStringLiteral("main");
const QString norwegianSmallRevision = QStringLiteral("main");
const QString norwegianMediumRevision = QStringLiteral("main");
const QString parakeetV3Revision = QStringLiteral("main");
const QString parakeetV2Revision = QStringLiteral("main");
const QString parakeetCtc110mRevision = QStringLiteral("main");

// The user names no revision for a model of their own.
const QString userModelRevision = QStringLiteral("main");

struct BuiltInSource {
    QString variant;
    // Where the files live when that is not the catalogue's repository of the model: the Parakeet
    // weights are published apart from the Whisper files.
    std::optional<QString> repository;
    QStringList files;
    QString revision;
};

const std::array<BuiltInSource, 10>& builtInSources()
{
    static const QStringList parakeetFiles = {QStringLiteral("config.json"), QStringLiteral("model.safetensors")};
    static const std::array<BuiltInSource, 10> sources = {{
        {"openai_whisper-large-v3_turbo", std::nullopt, {"ggml-large-v3-turbo.bin"}, whisperCppRevision},
        {"openai_whisper-medium", std::nullopt, {"ggml-medium.bin"}, whisperCppRevision},
        {"openai_whisper-small.en", std::nullopt, {"ggml-small.en.bin"}, whisperCppRevision},
        {"openai_whisper-base.en", std::nullopt, {"ggml-base.en.bin"}, whisperCppRevision},
        {"openai_whisper-tiny", std::nullopt, {"ggml-tiny.bin"}, whisperCppRevision},
        {"nb-whisper-small", std::nullopt, {"ggml-model.bin"}, norwegianSmallRevision},
        {"nb-whisper-medium", std::nullopt, {"ggml-model.bin"}, norwegianMediumRevision},
        {"parakeet-tdt-0.6b-v3", "mlx-community/parakeet-tdt-0.6b-v3", parakeetFiles, parakeetV3Revision},
        {"parakeet-tdt-0.6b-v2", "mlx-community/parakeet-tdt-0.6b-v2", parakeetFiles, parakeetV2Revision},
        {"parakeet-tdt-ctc-110m", "mlx-community/parakeet-tdt_ctc-110m", parakeetFiles, parakeetCtc110mRevision},
    }};
    return sources;
}

}

std::optional<AIModelSource> AIModelSource::forVariant(const QString& variant, const DefaultsStore& defaults)
{
    for (const auto& builtIn : builtInSources()) {
        if (builtIn.variant == variant) {
            return AIModelSource {builtIn.repository.value_or(AIModel::modelRepositoryFor(variant, defaults)),
                                  builtIn.files, builtIn.revision};
        }
    }
    for (const auto& model : AIModel::catalogModels(defaults)) {
        if (model.isCustom && model.variant == variant) {
            return AIModelSource {model.modelRepository, {variant + QStringLiteral(".bin")}, userModelRevision};
        }
    }
    return std::nullopt;
}
