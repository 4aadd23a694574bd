#include "Models/CustomWhisperModelCatalog.h"

#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/FileStyleByteCount.h"
#include "Utilities/PlainFolderName.h"
#include "Utilities/PrivateJSONFile.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace CustomWhisperModelCatalog {

namespace {

constexpr qint64 minimumSizeMB = 50;
constexpr qint64 bytesPerMB = 1'000'000;

bool isValidRepository(const QString& repository)
{
    const QStringList pieces = repository.split(QLatin1Char('/'));
    return pieces.size() == 2 && PlainFolderName::isPlain(pieces[0]) && PlainFolderName::isPlain(pieces[1]);
}

bool isValidSize(qint64 expectedSizeMB)
{
    return expectedSizeMB >= minimumSizeMB && expectedSizeMB <= std::numeric_limits<qint64>::max() / bytesPerMB;
}

struct StoredList {
    std::vector<CustomWhisperModel> records;
    // What is stored does not decode, or held records that were skipped: it is kept aside
    // before the next write replaces it.
    bool needsSettingAside = false;
};

// Stored data passes the same name checks as an addition, so a restored or hand-edited record
// can never name a folder outside the models folder.
bool hasSafeNames(const CustomWhisperModel& record)
{
    if (isValidRepository(record.repository) && PlainFolderName::isPlain(record.variant)) {
        return true;
    }
    AppLogger::warning(
        QStringLiteral("A stored speech model was skipped because its repository \"%1\" or folder \"%2\" "
                       "is not a plain name")
            .arg(record.repository, record.variant),
        AppLogger::service());
    return false;
}

StoredList readStored(const DefaultsStore& defaults)
{
    const std::optional<QVariant> stored = defaults.storedValue(storageKey);
    if (!stored) {
        return {};
    }
    if (stored->typeId() == QMetaType::QByteArray) {
        if (const auto json = Json::parse(stored->toByteArray()); json && json->is_array()) {
            try {
                auto records = json->get<std::vector<CustomWhisperModel>>();
                const auto skipped = std::erase_if(records, [](const auto& record) { return !hasSafeNames(record); });
                return {std::move(records), skipped > 0};
            } catch (const Json::json::exception&) {
            }
        }
    }
    return {{}, true};
}

// Keeps what is stored before anything replaces it, so the user's models can still be
// recovered by hand.
void setAsideIfNeeded(const StoredList& list, DefaultsStore& defaults)
{
    if (!list.needsSettingAside) {
        return;
    }
    defaults.setValue(unreadableStorageKey, defaults.storedValue(storageKey).value_or(QVariant()));
    AppLogger::warning(QStringLiteral("The list of added speech models could not be read in full; it was kept under %1")
                           .arg(unreadableStorageKey),
                       AppLogger::service());
}

void save(const std::vector<CustomWhisperModel>& records, DefaultsStore& defaults)
{
    if (const auto bytes = PrivateJSONFile::encode(records)) {
        defaults.setValue(storageKey, *bytes);
    }
}

bool isInCatalogue(const QString& variant, const DefaultsStore& defaults)
{
    const auto catalogue = AIModel::catalogModels(defaults);
    return std::any_of(catalogue.cbegin(), catalogue.cend(),
                       [&](const AIModel& model) { return model.variant == variant; });
}

AIModel catalogEntry(const CustomWhisperModel& record)
{
    return {
        .name = record.name,
        .variant = record.variant,
        .details = QStringLiteral("Custom Whisper ggml • ") + record.repository,
        .rating = QStringLiteral("Custom"),
        .size = fileStyleByteCount(record.expectedSizeBytes),
        .speed = 5.0,
        .accuracy = 5.0,
        .expectedSizeBytes = record.expectedSizeBytes,
        .minimumRAMGB = 4,
        .engine = TranscriptionEngineKind::whisper,
        .modelRepository = record.repository,
        .minimumMacOSMajor = 14,
        .isCustom = true,
    };
}

QString sentence(ValidationError::Case errorCase)
{
    using Case = ValidationError::Case;
    switch (errorCase) {
    case Case::missingName: return QStringLiteral("Give the model a name.");
    case Case::invalidRepository: return QStringLiteral("Use a Hugging Face repository in owner/repository format.");
    case Case::invalidVariant:
        return QStringLiteral("The model folder may contain only letters, numbers, dots, hyphens, and underscores.");
    case Case::invalidSize: return QStringLiteral("Set an expected download size of at least 50 MB.");
    case Case::duplicateVariant: return QStringLiteral("A model with this folder name is already in your library.");
    }
    return {};
}

}

ValidationError::ValidationError(Case errorCase)
    : case_(errorCase)
    , description_(sentence(errorCase).toStdString())
{
}

QString ValidationError::errorDescription() const
{
    return sentence(case_);
}

std::vector<CustomWhisperModel> records(const DefaultsStore& defaults)
{
    return readStored(defaults).records;
}

std::vector<AIModel> models(const DefaultsStore& defaults)
{
    std::vector<AIModel> entries;
    for (const auto& record : records(defaults)) {
        entries.push_back(catalogEntry(record));
    }
    return entries;
}

void add(const QString& name, const QString& repository, const QString& variant, qint64 expectedSizeMB,
         DefaultsStore& defaults)
{
    using Case = ValidationError::Case;
    const QString trimmedName = name.trimmed();
    const QString trimmedRepository = repository.trimmed();
    const QString trimmedVariant = variant.trimmed();
    if (trimmedName.isEmpty()) {
        throw ValidationError(Case::missingName);
    }
    if (!isValidRepository(trimmedRepository)) {
        throw ValidationError(Case::invalidRepository);
    }
    if (!PlainFolderName::isPlain(trimmedVariant)) {
        throw ValidationError(Case::invalidVariant);
    }
    if (!isValidSize(expectedSizeMB)) {
        throw ValidationError(Case::invalidSize);
    }
    if (isInCatalogue(trimmedVariant, defaults)) {
        throw ValidationError(Case::duplicateVariant);
    }
    StoredList list = readStored(defaults);
    setAsideIfNeeded(list, defaults);
    list.records.push_back({
        .id = QUuid::createUuid(),
        .name = trimmedName,
        .repository = trimmedRepository,
        .variant = trimmedVariant,
        .expectedSizeBytes = expectedSizeMB * bytesPerMB,
    });
    save(list.records, defaults);
}

void remove(const QString& variant, DefaultsStore& defaults)
{
    StoredList list = readStored(defaults);
    setAsideIfNeeded(list, defaults);
    std::erase_if(list.records, [&](const CustomWhisperModel& record) { return record.variant == variant; });
    save(list.records, defaults);
}

}
