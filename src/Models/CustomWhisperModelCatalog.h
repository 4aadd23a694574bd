#pragma once

#include "Models/AIModel.h"
#include "Models/CustomWhisperModel.h"
#include "Utilities/AppEnvironment.h"

#include <QString>
#include <exception>
#include <string>
#include <vector>

class DefaultsStore;

// The Whisper models the user added, kept in the defaults store in the order they were added.
// Every operation reads the store anew, so the next catalogue lookup sees a change at once.
namespace CustomWhisperModelCatalog {

inline const QString storageKey = QStringLiteral("customWhisperModels");
// Where a stored list that cannot be read in full is kept before a new list replaces it.
inline const QString unreadableStorageKey = QStringLiteral("customWhisperModels_unreadable");

// Why an addition was refused, with the sentence shown to the user.
class ValidationError : public std::exception {
public:
    enum class Case {
        missingName,
        invalidRepository,
        invalidVariant,
        invalidSize,
        duplicateVariant,
    };

    explicit ValidationError(Case errorCase);

    Case errorCase() const { return case_; }
    QString errorDescription() const;
    const char* what() const noexcept override { return description_.c_str(); }

private:
    Case case_;
    std::string description_;
};

// An unreadable stored list reads as empty; a record whose repository or variant is not a plain
// name is skipped, with a log line.
std::vector<CustomWhisperModel> records(const DefaultsStore& defaults = AppEnvironment::defaults());

// The records as catalogue entries, in stored order.
std::vector<AIModel> models(const DefaultsStore& defaults = AppEnvironment::defaults());

// Stores a new model from what the user typed, or throws ValidationError and stores nothing.
void add(const QString& name, const QString& repository, const QString& variant, qint64 expectedSizeMB,
         DefaultsStore& defaults = AppEnvironment::defaults());

// Removes every model with exactly this variant; the list is written even when none had it.
void remove(const QString& variant, DefaultsStore& defaults = AppEnvironment::defaults());

}
