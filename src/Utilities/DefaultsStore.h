#pragma once

#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>
#include <optional>

// The app's defaults store: small settings values kept in a JSON file that remembers each
// value's type (bool, integer, double, text, bytes, date, array, dictionary). Registered
// defaults answer for keys nobody stored, but are never written, so callers can tell what
// the user's store really holds. A stored value this version cannot read reads as not set, and
// stays in the file as it was until the app stores that key itself. Safe to use from any thread.
class DefaultsStore : public QObject {
    Q_OBJECT

public:
    // A store over the given file; tests pass a file in a temporary folder. Made while an
    // application object exists, the store writes its pending changes when the app quits.
    explicit DefaultsStore(const QString& filePath, QObject* parent = nullptr);
    ~DefaultsStore() override;

    // The app's own store, in the user's configuration folder.
    static DefaultsStore& standard();
    static QString standardFilePath();

    QString filePath() const;
    // Whether the file could not be read as the store opened and was set aside beside it: values
    // stored there, such as the history, are not in this store.
    bool setAsideItsFile() const;

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    // Only what is stored, never a registered default.
    std::optional<QVariant> persistedValue(const QString& key) const;
    // What the file holds, values this version cannot read included (as
    // DefaultsFileFormat::UnreadableValue): for keeping aside what could not be used.
    std::optional<QVariant> storedValue(const QString& key) const;
    QStringList persistedKeys() const;
    bool contains(const QString& key) const;

    // Typed reads in the usual defaults-store manner: absent or unsuitable values give
    // false, 0, 0.0 or nothing.
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;

    // Storing an invalid QVariant removes the key.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    void registerDefaults(const QVariantMap& defaults);

    // Writes pending changes to disk now.
    void synchronize();

signals:
    // Emitted on the thread that made the change, once per key whose effective value changed.
    void valueChanged(const QString& key);

private:
    // Both with the lock held.
    std::optional<QVariant> readableValue(const QString& key) const;
    QVariant effectiveValue(const QString& key) const;

    mutable QMutex mutex_;
    std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
    bool setAsideFile_ = false;
};
