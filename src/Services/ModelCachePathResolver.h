#pragma once

#include "Utilities/AppEnvironment.h"

#include <QString>
#include <QStringList>
#include <functional>

// Finds every folder that may hold a Whisper variant, so that a deletion leaves none behind, and
// removes them. Only plain folder names are ever looked for, and walks never follow a symbolic
// link, so nothing outside the models folders is touched.
namespace ModelCachePathResolver {

struct CleanupReport {
    QStringList removed; // in the order of removal
    QStringList candidates; // every folder considered, sorted by path

    bool operator==(const CleanupReport&) const = default;
};

// The repository's models folder; none for a repository that is not made of plain names.
QStringList repoOwnedModelRoots(const QString& repository,
                                const QString& dataDirectory = AppEnvironment::dataDirectory());

// Below each root: the folder named as the variant (or as the variant with "/" made "_"),
// whether it exists or not, and every folder of exactly the variant's name at any depth; sorted,
// so a folder comes before anything inside it.
QStringList candidatePaths(const QString& variant, const QStringList& roots);

// Removes the candidates that exist: a symbolic link is removed as a link, never followed. Each
// removal or failure is passed to the log.
CleanupReport removeVariantDirectories(const QString& variant, const QStringList& roots,
                                       const std::function<void(const QString&)>& log = {});

}
