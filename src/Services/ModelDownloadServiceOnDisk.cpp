#include "Models/AIModel.h"
#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"
#include "Platform/Speech/WhisperFileHeader.h"
#include "Services/ModelCachePathResolver.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/ParakeetCatalog.h"
#include "Utilities/FileStyleByteCount.h"
#include "Utilities/LinkSafeRemoval.h"
#include "Utilities/ModelStorage.h"
#include "Utilities/StandardOutput.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

constexpr double completeShare = 0.8;

bool hasReadableWhisperHeader(const QString& file)
{
    try {
        const Speech::MappedFile mapped(file.toStdString());
        Speech::ByteReader reader(mapped.bytes());
        Speech::WhisperFileHeader::read(reader);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString withHomeAsTilde(const QString& path)
{
    const QString home = QDir::homePath();
    return path.startsWith(home + QLatin1Char('/')) ? QStringLiteral("~") + path.mid(home.size()) : path;
}

}

bool ModelDownloadService::isWhisperModelComplete(const QString& folder, qint64 expectedSize)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool hasManifest = false;
    bool hasModel = false;
    for (const QFileInfo& entry : entries) {
        hasManifest = hasManifest || (entry.fileName() == manifestFileName && entry.isFile());
        hasModel = hasModel
            || (entry.fileName().endsWith(QLatin1String(".bin")) && entry.isFile()
                && hasReadableWhisperHeader(entry.filePath()));
    }
    if (!hasManifest || !hasModel) {
        return false;
    }
    const auto threshold = static_cast<qint64>(static_cast<double>(expectedSize) * completeShare);
    return calculateDirectorySize(folder) >= threshold;
}

qint64 ModelDownloadService::calculateDirectorySize(const QString& folder)
{
    qint64 size = 0;
    QDirIterator walk(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        size += walk.fileInfo().size();
    }
    return size;
}

QString ModelDownloadService::formatBytes(qint64 bytes)
{
    return fileStyleByteCount(bytes);
}

QString ModelDownloadService::parakeetFolder(const QString& variant) const
{
    return QString::fromStdString(
        Speech::parakeetCacheFolder(ParakeetCatalog::version(variant), dataDirectory_.toStdString()).string());
}

QString ModelDownloadService::parakeetStagingFolder(const QString& variant) const
{
    return parakeetFolder(variant) + QStringLiteral(".download");
}

bool ModelDownloadService::isModelDownloaded(const QString& variant) const
{
    if (AIModel::engineKind(variant, defaults_) == TranscriptionEngineKind::parakeet) {
        return Speech::ParakeetModelFiles::exist(parakeetFolder(variant).toStdString(),
                                                 Speech::ParakeetEncoderPrecision::int8);
    }
    const auto folder =
        ModelStorage::whisperModelFolder(AIModel::modelRepositoryFor(variant, defaults_), variant, dataDirectory_);
    return folder && isWhisperModelComplete(*folder, AIModel::expectedSize(variant, defaults_));
}

void ModelDownloadService::scanWhisperModels(const QString& folder, QSet<QString>& found) const
{
    if (!QFileInfo(folder).isDir()) {
        StandardOutput::writeLine(QStringLiteral("📂 The Whisper models folder does not exist yet: ") + folder);
        return;
    }
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    StandardOutput::writeLine(
        QStringLiteral("📁 Found %1 entries in the Whisper models folder %2").arg(entries.size()).arg(folder));
    for (const QString& name : entries) {
        if (name == manifestFileName) {
            continue;
        }
        const qint64 expected = AIModel::expectedSize(name, defaults_);
        const QString path = folder + QLatin1Char('/') + name;
        if (!isWhisperModelComplete(path, expected)) {
            StandardOutput::writeLine(
                QStringLiteral("⚠️ Model %1 is incomplete or smaller than expected").arg(name));
            continue;
        }
        StandardOutput::writeLine(QStringLiteral("✅ Model %1 verified: %2 (expected ~%3)")
                                      .arg(name, formatBytes(calculateDirectorySize(path)), formatBytes(expected)));
        found.insert(name);
    }
}

QCoro::Task<> ModelDownloadService::refreshDownloadedModels()
{
    StandardOutput::writeLine(QStringLiteral("🔍 Checking for already-downloaded models..."));
    QSet<QString> found;
    for (const QString& repository : AIModel::whisperModelRepositories(defaults_)) {
        if (const auto folder = ModelStorage::whisperModelsDirectory(repository, dataDirectory_)) {
            scanWhisperModels(*folder, found);
        }
    }
    for (const QString& variant : ParakeetCatalog::variants()) {
        const QDir folder(parakeetFolder(variant));
        if (folder.exists()
            && !folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
            found.insert(variant);
            StandardOutput::writeLine(QStringLiteral("✅ Parakeet model %1 found in cache").arg(variant));
        }
    }
    downloadProgress_.clear();
    for (const QString& variant : found) {
        downloadProgress_.insert(variant, 1.0);
        StandardOutput::writeLine(QStringLiteral("✅ Marked as downloaded: ") + variant);
    }
    hasScannedDisk_ = true;
    emit downloadProgressChanged();
    StandardOutput::writeLine(found.isEmpty()
                                  ? QStringLiteral("❌ No models found - all will show as 'Download' buttons")
                                  : QStringLiteral("✅ Found %1 usable model(s)").arg(found.size()));
    co_return;
}

QCoro::Task<QString> ModelDownloadService::deleteModel(QString variant)
{
    if (AIModel::engineKind(variant, defaults_) == TranscriptionEngineKind::parakeet) {
        // Whatever fails to go is found again by the next scan.
        LinkSafeRemoval::remove(parakeetFolder(variant));
        LinkSafeRemoval::remove(parakeetStagingFolder(variant));
        setProgress(variant, 0.0);
        setDownloading(variant, false);
        co_return QStringLiteral("Deleted Parakeet model cache for ") + variant;
    }

    const QStringList roots =
        ModelCachePathResolver::repoOwnedModelRoots(AIModel::modelRepositoryFor(variant, defaults_), dataDirectory_);
    const ModelCachePathResolver::CleanupReport report = ModelCachePathResolver::removeVariantDirectories(
        variant, roots, [](const QString& line) { StandardOutput::writeLine(line); });
    StandardOutput::writeLine(
        QStringLiteral("🗑️ Cleanup complete. Deleted %1 repo-owned model caches").arg(report.removed.size()));
    setProgress(variant, 0.0);
    setDownloading(variant, false);
    if (!report.removed.isEmpty()) {
        co_return QStringLiteral("Deleted %1 items").arg(report.removed.size());
    }
    QStringList checked;
    for (const QString& path : report.candidates) {
        checked.append(withHomeAsTilde(path));
    }
    co_return QStringLiteral("No repo-owned cache found for '%1'. Checked: %2").arg(variant, checked.join(", "));
}
