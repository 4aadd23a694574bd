#include "Utilities/DefaultsStore.h"

#include "Constants/BuildConfig.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/PrivateJSONFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// QSettings would drop a file it cannot parse at its next write; keep the user's bytes aside.
// Whether the file was set aside.
bool setAsideIfUnreadable(const QString& filePath)
{
    QFile file(filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly) || DefaultsFileFormat::decode(file.readAll())) {
        return false;
    }
    file.close();
    PrivateJSONFile::quarantine(filePath);
    AppLogger::warning(QStringLiteral("The settings file could not be read and was set aside"),
                       AppLogger::category("Settings"));
    return true;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.typeId() == b.typeId() && a == b;
}

}

DefaultsStore::DefaultsStore(const QString& filePath, QObject* parent)
    : QObject(parent)
{
    // The file holds every transcript: an earlier install's folder and file are tightened now,
    // not only at the next write.
    try {
        PrivateJSONFile::makePrivateFolder(QFileInfo(filePath).absolutePath());
    } catch (const PrivateJSONFile::WriteError& error) {
        AppLogger::warning(QString::fromStdString(error.what()), AppLogger::category("Settings"));
    }
    PrivateJSONFile::makePrivate(filePath);
    setAsideFile_ = setAsideIfUnreadable(filePath);
    settings_ = std::make_unique<QSettings>(filePath, DefaultsFileFormat::settingsFormat());
    settings_->setFallbacksEnabled(false);
    // The standard store lives until the process ends and is never destroyed, and the file
    // format only writes from the event loop, which has stopped by then: a change made just
    // before quitting would be lost without this.
    if (const auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &DefaultsStore::synchronize, Qt::DirectConnection);
    }
}

DefaultsStore::~DefaultsStore()
{
    synchronize();
}

DefaultsStore& DefaultsStore::standard()
{
    static DefaultsStore* store = new DefaultsStore(standardFilePath());
    return *store;
}

QString DefaultsStore::standardFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + AppEnvironment::dataFolderName(QString::fromLatin1(BuildConfig::appIdentifier));
    return folder + QStringLiteral("/defaults.json");
}

QString DefaultsStore::filePath() const
{
    return settings_->fileName();
}

bool DefaultsStore::setAsideItsFile() const
{
    return setAsideFile_;
}

QVariant DefaultsStore::value(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return effectiveValue(key);
}

std::optional<QVariant> DefaultsStore::persistedValue(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return readableValue(key);
}

std::optional<QVariant> DefaultsStore::storedValue(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    if (!settings_->contains(key)) {
        return std::nullopt;
    }
    return settings_->value(key);
}

QStringList DefaultsStore::persistedKeys() const
{
    QMutexLocker lock(&mutex_);
    QStringList keys = settings_->allKeys();
    keys.removeIf([this](const QString& key) { return !readableValue(key); });
    return keys;
}

bool DefaultsStore::contains(const QString& key) const
{
    return value(key).isValid();
}

bool DefaultsStore::boolValue(const QString& key) const
{
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return stored.toBool();
    case QMetaType::QString: {
        const QString text = stored.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text.toLongLong() != 0;
    }
    default: return false;
    }
}

qint64 DefaultsStore::integerValue(const QString& key) const
{
    const QVariant stored = value(key);
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return ok && stored.typeId() != QMetaType::QByteArray ? static_cast<qint64>(number) : 0;
}

double DefaultsStore::doubleValue(const QString& key) const
{
    const QVariant stored = value(key);
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return ok && stored.typeId() != QMetaType::QByteArray ? number : 0.0;
}

std::optional<QString> DefaultsStore::stringValue(const QString& key) const
{
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return stored.toString();
    default: return std::nullopt;
    }
}

std::optional<QByteArray> DefaultsStore::dataValue(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return stored.toByteArray();
}

void DefaultsStore::setValue(const QString& key, const QVariant& newValue)
{
    if (!newValue.isValid()) {
        remove(key);
        return;
    }
    bool changed = false;
    {
        QMutexLocker lock(&mutex_);
        const QVariant before = effectiveValue(key);
        settings_->setValue(key, DefaultsFileFormat::normalized(newValue));
        changed = !sameValue(before, effectiveValue(key));
    }
    if (changed) {
        emit valueChanged(key);
    }
}

void DefaultsStore::remove(const QString& key)
{
    bool changed = false;
    {
        QMutexLocker lock(&mutex_);
        if (!settings_->contains(key)) {
            return;
        }
        const QVariant before = effectiveValue(key);
        settings_->remove(key);
        changed = !sameValue(before, registered_.value(key));
    }
    if (changed) {
        emit valueChanged(key);
    }
}

void DefaultsStore::registerDefaults(const QVariantMap& defaults)
{
    QStringList changedKeys;
    {
        QMutexLocker lock(&mutex_);
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            if (!readableValue(it.key())
                && !sameValue(registered_.value(it.key()), DefaultsFileFormat::normalized(it.value()))) {
                changedKeys.append(it.key());
            }
            registered_.insert(it.key(), DefaultsFileFormat::normalized(it.value()));
        }
    }
    for (const auto& key : changedKeys) {
        emit valueChanged(key);
    }
}

std::optional<QVariant> DefaultsStore::readableValue(const QString& key) const
{
    if (!settings_->contains(key)) {
        return std::nullopt;
    }
    return DefaultsFileFormat::readable(settings_->value(key));
}

QVariant DefaultsStore::effectiveValue(const QString& key) const
{
    return readableValue(key).value_or(registered_.value(key));
}

void DefaultsStore::synchronize()
{
    QMutexLocker lock(&mutex_);
    settings_->sync();
}
