#pragma once

#include "Utilities/AppEnvironment.h"

#include <QString>
#include <optional>

// Where Whisper models live: one folder per model repository below "models" in the data folder,
// one folder per variant inside it. Repository and variant names come from settings that may
// predate today's checks, so every piece must be a plain folder name; anything else gets no
// folder at all rather than one outside the models folder.
namespace ModelStorage {

// data folder/models
QString whisperModelsBase(const QString& dataDirectory = AppEnvironment::dataDirectory());

// The repository owner/name gives models/owner/name; empty pieces (a leading, trailing or doubled
// "/") add no level. Nothing when a piece is not a plain name. Creates nothing.
std::optional<QString> whisperModelsDirectory(const QString& repository,
                                              const QString& dataDirectory = AppEnvironment::dataDirectory());

// The same folder, created with its missing parents first; a failure to create it is left for
// the caller's next file operation to report.
std::optional<QString> ensureWhisperModelsDirectory(const QString& repository,
                                                    const QString& dataDirectory = AppEnvironment::dataDirectory());

// The variant's folder inside its repository's folder; nothing when either name is not plain.
std::optional<QString> whisperModelFolder(const QString& repository, const QString& variant,
                                          const QString& dataDirectory = AppEnvironment::dataDirectory());

}
