#include "Services/Backup/PreferencesBackup.h"

#include "Constants/ShortcutNames.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/MainThread.h"
#include "Utilities/PrivateJSONFile.h"

#include <chrono>

namespace {

constexpr int supportedVersion = 1;
constexpr std::chrono::milliseconds debounceDelay(500);

const QString newerVersionMessage =
    QStringLiteral("A newer Tarvik saved the settings recovery copy. It has been kept untouched.");
const QString unreadableMessage =
    QStringLiteral("Tarvik could not read the settings recovery copy. It has been kept untouched.");
const QString partlyUnreadableMessage =
    QStringLiteral("Tarvik could not read all of the settings recovery copy. It has been kept untouched.");
const QString failedWriteMessage =
    QStringLiteral("Tarvik could not save a recovery copy of your settings. Check that the computer has free space.");

// The file: {"values": {key: Base64 of the encoded setting}, "version": 1}, both required.
struct Document {
    PreferencesBackup::Values values;
};

void to_json(Json::json& j, const Document& document)
{
    Json::json values = Json::json::object();
    for (const auto& [key, bytes] : document.values) {
        values[key.toStdString()] = bytes.toBase64().toStdString();
    }
    j = Json::json {{"values", std::move(values)}, {"version", supportedVersion}};
}

void from_json(const Json::json& j, Document& document)
{
    Json::strictValue<qint64>(j.at("version"));
    const Json::json& values = j.at("values");
    if (!values.is_object()) {
        throw Json::json::type_error::create(302, "\"values\" is not an object", &values);
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it->is_string()) {
            throw Json::json::type_error::create(302, "a value is not text", &*it);
        }
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(it->get<std::string>()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw Json::json::type_error::create(302, "a value is not Base64 text", &*it);
        }
        document.values[QString::fromStdString(it.key())] = decoded.decoded;
    }
}

// The copy keeps each setting as the one-entry dictionary {"value": the setting} in the defaults
// file's own typed JSON form. That form gives the same bytes for the same value every time, which
// is what lets a checkpoint tell by comparing bytes whether anything changed.
QByteArray encodedSetting(const QVariant& value)
{
    return DefaultsFileFormat::encode(QVariantMap {{QStringLiteral("value"), value}});
}

// Nothing when the bytes are not such a dictionary with a "value".
std::optional<QVariant> decodedSetting(const QByteArray& bytes)
{
    const auto dictionary = DefaultsFileFormat::decode(bytes);
    if (!dictionary || !dictionary->contains(QStringLiteral("value"))) {
        return std::nullopt;
    }
    return dictionary->value(QStringLiteral("value"));
}

bool isMirrored(const QString& key)
{
    return PreferencesBackup::keys().contains(key);
}

bool writeSucceeds(const PreferencesBackup::FileWriter& write, const QByteArray& bytes, const QString& path)
{
    try {
        write(bytes, path);
        return true;
    } catch (...) {
        // Whatever went wrong, the next change tries again; nothing may escape the queue's thread.
        return false;
    }
}

void writePrivateFile(const QByteArray& bytes, const QString& path)
{
    PrivateJSONFile::write(bytes, path, false);
}

}

PreferencesBackup::PreferencesBackup(DefaultsStore& defaults, QString fileURL, FileWriter write, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , fileURL_(std::move(fileURL))
    , write_(write ? std::move(write) : FileWriter(writePrivateFile))
    , writeQueue_("no.kelmora.tarvik.preferences-backup")
{
    pending_.setSingleShot(true);
    pending_.setInterval(debounceDelay);
    connect(&pending_, &QTimer::timeout, this, [this] { checkpoint(false); });
}

PreferencesBackup& PreferencesBackup::shared()
{
    static auto* backup = new PreferencesBackup(AppEnvironment::defaults(), defaultFileURL());
    return *backup;
}

QString PreferencesBackup::defaultFileURL()
{
    return AppEnvironment::dataDirectory() + QStringLiteral("/Settings/preferences.json");
}

const QStringList& PreferencesBackup::keys()
{
    static const QStringList mirrored = {
        QStringLiteral("appTheme"),
        QStringLiteral("autoUpdate"),
        QStringLiteral("showMenuBarIcon"),
        QStringLiteral("alwaysShowRecorderPill"),
        QStringLiteral("recorderPillPosition"),
        QStringLiteral("selectedHotkey"),
        QStringLiteral("recordingMode"),
        QStringLiteral("selectedAudioDeviceId"),
        QStringLiteral("selectedModelVariant"),
        QStringLiteral("transcriptionLanguage"),
        QStringLiteral("selectedTranscriptionLanguages"),
        QStringLiteral("recentTranscriptionLanguages"),
        QStringLiteral("enableAutoEdit"),
        QStringLiteral("smartTrailingPunctuation"),
        QStringLiteral("hasCompletedOnboarding"),
        QStringLiteral("writingContextSettings"),
        QStringLiteral("learningSettings"),
        QStringLiteral("writingCompanionSettings"),
        QStringLiteral("readsScreenText"),
        QString::fromLatin1(ShortcutNames::writingDraft),
        QStringLiteral("customWhisperModels"),
        QStringLiteral("knowledgeBackupSettings"),
        QStringLiteral("modelUseCase"),
        QStringLiteral("dictionary_entries"),
        QStringLiteral("customReplacementRules"),
        QStringLiteral("dictionaryDidMigrateAutoEditRules"),
        QStringLiteral("historyRetention"),
        QStringLiteral("recordingRetention"),
        QStringLiteral("readsWebAppText"),
        QStringLiteral("setupGuideCompletedVersion"),
        QStringLiteral("setupGuideReminderDismissedVersion"),
        QStringLiteral("selectedHotkeyEarlierDefaultKept"),
    };
    return mirrored;
}

void PreferencesBackup::start()
{
    if (observer_) {
        return;
    }
    restoreMissingValues();
    checkpoint(true);
    // Restarting the timer on every change leaves one checkpoint, a quiet moment after a burst.
    observer_ = connect(&defaults_, &DefaultsStore::valueChanged, this, [this] { pending_.start(); });
}

void PreferencesBackup::checkpoint(bool synchronously)
{
    pending_.stop();
    if (isReadOnly_) {
        return;
    }

    Values values;
    if (savedValues_) {
        for (const auto& [key, bytes] : *savedValues_) {
            if (!isMirrored(key)) {
                values.insert({key, bytes});
            }
        }
    }
    // A mirrored key the store no longer holds leaves the copy with it.
    for (const QString& key : keys()) {
        if (const auto value = defaults_.persistedValue(key)) {
            values[key] = encodedSetting(*value);
        }
    }

    if (pendingValues_ == values) {
        // The same write is already on its way; at quit, wait until it has landed.
        if (synchronously) {
            writeQueue_.sync([] {});
        }
        return;
    }
    if (!pendingValues_ && savedValues_ == values) {
        return;
    }

    // Settings of other versions of Tarvik in the file are carried over as they are.
    const auto file = PrivateJSONFile::load<Document>(fileURL_, supportedVersion);
    switch (file.outcome) {
    case LoadOutcome::value:
        for (const auto& [key, bytes] : file.value->values) {
            if (!isMirrored(key)) {
                values[key] = bytes;
            }
        }
        break;
    case LoadOutcome::missing: break;
    case LoadOutcome::newerVersion:
    case LoadOutcome::inaccessible:
    case LoadOutcome::unreadable: return;
    }
    const auto bytes = PrivateJSONFile::encode(Document {values});
    if (!bytes) {
        return;
    }

    const quint64 revision = ++writeRevision_;
    if (synchronously) {
        bool succeeded = false;
        writeQueue_.sync([&] { succeeded = writeSucceeds(write_, *bytes, fileURL_); });
        finishWrite(values, succeeded, revision);
        return;
    }
    pendingValues_ = values;
    writeQueue_.async([this, write = write_, path = fileURL_, bytes = *bytes, values, revision] {
        const bool succeeded = writeSucceeds(write, bytes, path);
        // Dropped if the instance has gone by the time the main thread gets to it.
        MainThread::post([this, values, succeeded, revision] { finishWrite(values, succeeded, revision); }, this);
    });
}

QString PreferencesBackup::message() const
{
    return message_;
}

void PreferencesBackup::restoreMissingValues()
{
    // Only read: whatever state the file is in, it stays as it is.
    const auto file = PrivateJSONFile::load<Document>(fileURL_, supportedVersion);
    switch (file.outcome) {
    case LoadOutcome::missing: return;
    case LoadOutcome::newerVersion: leaveUntouched(newerVersionMessage); return;
    case LoadOutcome::inaccessible:
    case LoadOutcome::unreadable: leaveUntouched(unreadableMessage); return;
    case LoadOutcome::value: break;
    }

    // All or nothing: a half-restored set of settings would be worse than none.
    QVariantMap restorable;
    for (const auto& [key, bytes] : file.value->values) {
        if (!isMirrored(key)) {
            continue;
        }
        const auto value = decodedSetting(bytes);
        if (!value) {
            leaveUntouched(partlyUnreadableMessage);
            return;
        }
        restorable.insert(key, *value);
    }

    savedValues_ = file.value->values;
    // A registered default does not make a key present: only what the store itself holds does.
    const QStringList present = defaults_.persistedKeys();
    for (auto it = restorable.cbegin(); it != restorable.cend(); ++it) {
        if (!present.contains(it.key())) {
            defaults_.setValue(it.key(), it.value());
        }
    }
}

void PreferencesBackup::finishWrite(const Values& values, bool succeeded, quint64 revision)
{
    // A newer write has been issued since: its result is the one that counts.
    if (revision != writeRevision_) {
        return;
    }
    if (pendingValues_ == values) {
        pendingValues_.reset();
    }
    if (succeeded) {
        savedValues_ = values;
        setMessage(QString());
    } else {
        setMessage(failedWriteMessage);
    }
}

void PreferencesBackup::leaveUntouched(const QString& reason)
{
    isReadOnly_ = true;
    setMessage(reason);
}

void PreferencesBackup::setMessage(const QString& message)
{
    if (message_ == message) {
        return;
    }
    message_ = message;
    emit messageChanged();
}
