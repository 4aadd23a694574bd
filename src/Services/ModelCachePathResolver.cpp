#include "Services/ModelCachePathResolver.h"

#include "Utilities/LinkSafeRemoval.h"
#include "Utilities/ModelStorage.h"
#include "Utilities/PlainFolderName.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace ModelCachePathResolver {

namespace {

QStringList variantDirectoryNames(const QString& variant)
{
    QStringList names;
    for (const QString& name : {variant, QString(variant).replace(QLatin1Char('/'), QLatin1Char('_'))}) {
        if (PlainFolderName::isPlain(name) && !names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// Hidden items are skipped, and the walk never descends through a symbolic link.
QStringList exactVariantDirectories(const QString& name, const QString& root)
{
    QStringList found;
    if (!QFileInfo(root).isDir()) {
        return found;
    }
    QDirIterator walk(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // A folder taken is removed whole; nothing inside it is a candidate of its own.
        const bool insideTaken = std::any_of(found.cbegin(), found.cend(), [&path](const QString& taken) {
            return path.startsWith(taken + QLatin1Char('/'));
        });
        if (!insideTaken && walk.fileName() == name) {
            found.append(path);
        }
    }
    return found;
}

}

QStringList repoOwnedModelRoots(const QString& repository, const QString& dataDirectory)
{
    const auto root = ModelStorage::whisperModelsDirectory(repository, dataDirectory);
    return root ? QStringList {*root} : QStringList {};
}

QStringList candidatePaths(const QString& variant, const QStringList& roots)
{
    QStringList candidates;
    const QStringList names = variantDirectoryNames(variant);
    for (const QString& root : roots) {
        for (const QString& name : names) {
            candidates.append(root + QLatin1Char('/') + name);
        }
        if (names.contains(variant)) {
            candidates.append(exactVariantDirectories(variant, root));
        }
    }
    candidates.removeDuplicates();
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

CleanupReport removeVariantDirectories(const QString& variant, const QStringList& roots,
                                       const std::function<void(const QString&)>& log)
{
    CleanupReport report;
    report.candidates = candidatePaths(variant, roots);
    for (const QString& candidate : report.candidates) {
        const QFileInfo info(candidate);
        // Gone with a folder removed before it, or never there.
        if (!info.exists() && !info.isSymLink()) {
            continue;
        }
        const bool removed = LinkSafeRemoval::remove(candidate);
        if (removed) {
            report.removed.append(candidate);
        }
        if (log) {
            log(removed ? QStringLiteral("✅ Deleted cache: ") + candidate
                        : QStringLiteral("❌ Failed to delete %1: it could not be removed").arg(candidate));
        }
    }
    return report;
}

}
