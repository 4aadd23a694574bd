#pragma once

#include "Utilities/AppEnvironment.h"

#include <QString>
#include <QStringList>
#include <optional>

class DefaultsStore;

// Where a speech model's files are fetched from: the repository, the files taken from it and the
// revision they are pinned to, so a download always gets the files the app was checked against.
struct AIModelSource {
    QString repository; // owner/name
    QStringList files; // paths inside the repository
    QString revision;

    bool operator==(const AIModelSource&) const = default;

    // The source of a built-in model, or of a user-added Whisper model (its ggml file named after
    // its variant, from the repository's main branch); nothing for a variant the catalogue lacks.
    static std::optional<AIModelSource> forVariant(const QString& variant,
                                                   const DefaultsStore& defaults = AppEnvironment::defaults());
};
