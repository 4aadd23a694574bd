#include "Services/RewritingConfigurationStore.h"

#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString mirrorKey = QStringLiteral("llmPostProcessingConfiguration");
constexpr int supportedVersion = 1;

const QString newerVersionMessage = QStringLiteral(
    "A newer Tarvik saved your rewriting settings. Update Tarvik to use them. The saved settings have not been "
    "changed.");
const QString inaccessibleMessage = QStringLiteral(
    "Tarvik cannot read your saved rewriting settings. They have not been changed. Check that your account can open "
    "the Tarvik folder in ~/.local/share.");
const QString unusableMirrorMessage = QStringLiteral(
    "Tarvik could not read your saved rewriting settings. They have been kept untouched, not replaced with defaults.");
const QString unsavedCopyMessage = QStringLiteral(
    "Your rewriting settings are still in Tarvik's preferences, but Tarvik could not save its separate copy. Check "
    "the space and permissions for ~/.local/share.");
const QString recoveredMessage = QStringLiteral(
    "Tarvik recovered the previous saved rewriting settings. The unreadable copy will be kept separately when you next "
    "save a change.");
const QString testAgainMessage = QStringLiteral(" Test the connection before using it again.");
const QString nothingRecoveredMessage = QStringLiteral(
    "Tarvik could not read your rewriting settings or their previous copy. Both have been kept untouched. Rewriting "
    "is off until they can be recovered.");

// The file form of the current document and of its previous copy: {"version", "configuration"},
// both required.
struct Document {
    LLMPostProcessingConfiguration configuration;
};

void from_json(const Json::json& j, Document& document)
{
    // A version that is absent or not a whole number makes the document unreadable.
    Json::strictValue<qint64>(j.at("version"));
    document.configuration = j.at("configuration").get<LLMPostProcessingConfiguration>();
}

QByteArray encodedDocument(const LLMPostProcessingConfiguration& configuration)
{
    return Json::dump(Json::json {{"version", supportedVersion}, {"configuration", configuration}});
}

// "rewriting.json" with its extension replaced: "rewriting.previous.json" and the like.
QString withExtension(const QString& location, const QString& extension)
{
    const QFileInfo info(location);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + extension);
}

QString previousLocation(const QString& documentLocation)
{
    return withExtension(documentLocation, QStringLiteral("previous.json"));
}

// A fresh name each time, so copies set aside never overwrite one another.
QString unreadableCopyLocation(const QString& location)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return withExtension(location, QStringLiteral("unreadable-%1.json").arg(uuid));
}

// Copies the bytes of a file that cannot be used beside it, before the file is overwritten.
void keepAside(const QString& location)
{
    QFile file(location);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        const QString reason = QStringLiteral("Could not read %1 to keep a copy of it: %2");
        throw PrivateJSONFile::WriteError(reason.arg(location, file.errorString()).toStdString());
    }
    PrivateJSONFile::write(bytes, unreadableCopyLocation(location), false);
}

}

RewritingConfigurationStore::StorageError::StorageError(Case errorCase)
    : std::runtime_error("The stored rewriting settings are protected and were not overwritten.")
    , case_(errorCase)
{
}

RewritingConfigurationStore::RewritingConfigurationStore(DefaultsStore& defaults, std::optional<QString> fileURL,
                                                         bool cachesReads, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , fileURL_(std::move(fileURL))
    , cachesReads_(cachesReads)
{
}

RewritingConfigurationStore& RewritingConfigurationStore::shared()
{
    // Kept for the life of the app, like the defaults store it is bound to.
    static auto* store = new RewritingConfigurationStore(AppEnvironment::defaults(), defaultFileURL(), true);
    return *store;
}

std::shared_ptr<RewritingConfigurationStore> RewritingConfigurationStore::store(DefaultsStore& defaults)
{
    // Compared by file, so that asking about any other store never opens the user's own.
    if (defaults.filePath() == DefaultsStore::standardFilePath()) {
        return std::shared_ptr<RewritingConfigurationStore>(std::shared_ptr<RewritingConfigurationStore>(), &shared());
    }
    return std::make_shared<RewritingConfigurationStore>(defaults, std::nullopt, false);
}

QString RewritingConfigurationStore::defaultFileURL()
{
    return AppEnvironment::dataDirectory() + QStringLiteral("/Settings/rewriting.json");
}

LLMPostProcessingConfiguration LLMPostProcessingConfiguration::load(DefaultsStore& defaults)
{
    return RewritingConfigurationStore::store(defaults)->load().configuration;
}

RewritingConfigurationStore::Loaded RewritingConfigurationStore::load()
{
    if (!cachesReads_) {
        return read();
    }
    if (!cached_) {
        cached_ = read();
    }
    return *cached_;
}

RewritingConfigurationStore::Loaded RewritingConfigurationStore::reload()
{
    cached_.reset();
    return load();
}

void RewritingConfigurationStore::save(const LLMPostProcessingConfiguration& configuration)
{
    const Loaded current = read();
    if (current.isReadOnly) {
        throw StorageError(StorageError::Case::preservedSettings);
    }
    if (configuration == current.configuration) {
        if (cachesReads_) {
            cached_ = current;
        }
        return;
    }
    if (fileURL_) {
        const QString previous = previousLocation(*fileURL_);
        switch (PrivateJSONFile::load<Document>(previous, supportedVersion).outcome) {
        case LoadOutcome::newerVersion:
        case LoadOutcome::inaccessible: throw StorageError(StorageError::Case::preservedSettings);
        case LoadOutcome::unreadable: keepAside(previous); break;
        case LoadOutcome::missing:
        case LoadOutcome::value: break;
        }
        // Among writable answers only a recovery carries a message: the document is unreadable.
        if (current.message && QFileInfo::exists(*fileURL_)) {
            keepAside(*fileURL_);
        }
        writeDocument(current.configuration, previous);
        writeDocument(configuration, *fileURL_);
    }
    storeMirror(configuration);
    if (cachesReads_) {
        cached_ = Loaded {configuration, std::nullopt, false};
    }
}

QCoro::Task<> RewritingConfigurationStore::changeCredential(std::function<QCoro::Task<>()> change)
{
    LLMPostProcessingConfiguration configuration = load().configuration;
    configuration.isEnabled = false;
    configuration.isCloudConnectionVerified = false;
    save(configuration);
    co_await change();
}

RewritingConfigurationStore::Loaded RewritingConfigurationStore::read()
{
    if (fileURL_) {
        auto document = PrivateJSONFile::load<Document>(*fileURL_, supportedVersion);
        switch (document.outcome) {
        case LoadOutcome::value: return {document.value->configuration, std::nullopt, false};
        case LoadOutcome::newerVersion: return blocked(newerVersionMessage);
        case LoadOutcome::inaccessible: return blocked(inaccessibleMessage);
        case LoadOutcome::unreadable: return loadPreviousCopy();
        case LoadOutcome::missing: break;
        }
    }
    if (!defaults_.value(mirrorKey).isValid()) {
        return {};
    }
    const auto mirrored = mirroredConfiguration();
    if (!mirrored) {
        return blocked(unusableMirrorMessage);
    }
    if (fileURL_) {
        // Moves the settings from the older defaults value into their own document.
        try {
            writeDocument(*mirrored, *fileURL_);
        } catch (const PrivateJSONFile::WriteError&) {
            return {*mirrored, unsavedCopyMessage, true};
        }
    }
    return {*mirrored, std::nullopt, false};
}

RewritingConfigurationStore::Loaded RewritingConfigurationStore::loadPreviousCopy()
{
    auto previous = PrivateJSONFile::load<Document>(previousLocation(*fileURL_), supportedVersion);
    std::optional<LLMPostProcessingConfiguration> candidate =
        previous.outcome == LoadOutcome::value ? std::optional(previous.value->configuration) : mirroredConfiguration();
    if (!candidate) {
        return blocked(nothingRecoveredMessage);
    }
    QString message = recoveredMessage;
    // Text must not start going to a cloud destination again without the user's say.
    if (isCloud(candidate->provider)) {
        candidate->isEnabled = false;
        candidate->isCloudConnectionVerified = false;
        message += testAgainMessage;
    }
    return {*candidate, message, false};
}

RewritingConfigurationStore::Loaded RewritingConfigurationStore::blocked(const QString& message)
{
    return {LLMPostProcessingConfiguration(), message, true};
}

void RewritingConfigurationStore::writeDocument(const LLMPostProcessingConfiguration& configuration,
                                                const QString& location)
{
    PrivateJSONFile::write(encodedDocument(configuration), location, false);
}

void RewritingConfigurationStore::storeMirror(const LLMPostProcessingConfiguration& configuration)
{
    defaults_.setValue(mirrorKey, Json::dump(Json::json(configuration)));
}

std::optional<LLMPostProcessingConfiguration> RewritingConfigurationStore::mirroredConfiguration() const
{
    const auto bytes = defaults_.dataValue(mirrorKey);
    const auto parsed = bytes ? Json::parse(*bytes) : std::nullopt;
    if (!parsed) {
        return std::nullopt;
    }
    try {
        return parsed->get<LLMPostProcessingConfiguration>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}
