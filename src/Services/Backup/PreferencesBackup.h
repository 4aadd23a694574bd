#pragma once

#include "Utilities/SerialQueue.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

class DefaultsStore;

// Keeps a recovery copy of the settings in `keys()` in "Settings/preferences.json" of the data
// folder, and puts back any of them that the defaults store has lost.
//
//     auto& backup = PreferencesBackup::shared();
//     backup.start();          // first thing at start-up: restore, write a fresh copy, follow changes
//     ...
//     backup.checkpoint(true); // at quit, twice if need be: returns once the copy is on disk
//
// The path to avoid: a checkpoint before start() writes the store's values over the copy before
// anything missing was restored from it. The app entry calls start() before anything else.
//
// A copy it cannot read, or one written by a newer Tarvik, is left untouched for the rest of the
// run, and `message` says why. Used on the main thread only; only the file write runs on the
// queue "no.kelmora.tarvik.preferences-backup". Logs nothing: `message` is its only report.
class PreferencesBackup : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    // A settings key and the encoded value the copy holds for it.
    using Values = std::map<QString, QByteArray>;
    // Writes bytes to a path, replacing what is there; throws when it cannot.
    using FileWriter = std::function<void(const QByteArray& bytes, const QString& path)>;

    // write defaults to the private-file writer, not excluded from backups.
    PreferencesBackup(DefaultsStore& defaults, QString fileURL, FileWriter write = {}, QObject* parent = nullptr);

    // The copy of the app's own defaults store; made on first use, kept for the life of the app.
    static PreferencesBackup& shared();
    // "preferences.json" in the folder "Settings" of the data folder.
    static QString defaultFileURL();

    // The 32 mirrored settings: only these are written from the defaults store and restored.
    static const QStringList& keys();

    // Restores the mirrored settings the defaults store lacks, brings the copy up to date at once,
    // then follows the store: half a second after the last of a burst of changes, the copy is
    // brought up to date again. A second call does nothing.
    void start();

    // Brings the copy up to date with the defaults store, writing only when a mirrored value
    // differs from what the file holds or is about to hold. Asynchronously the write runs on the
    // queue and its result comes back later; synchronously it returns once this write, and every
    // write queued before it, is done.
    void checkpoint(bool synchronously);

    // Why the copy is not being kept, for the settings page; empty while all is well.
    QString message() const;

signals:
    void messageChanged();

private:
    void restoreMissingValues();
    void finishWrite(const Values& values, bool succeeded, quint64 revision);
    void leaveUntouched(const QString& reason);
    void setMessage(const QString& message);

    DefaultsStore& defaults_;
    QString fileURL_;
    FileWriter write_;
    QMetaObject::Connection observer_;
    QTimer pending_;
    QString message_;
    bool isReadOnly_ = false;
    std::optional<Values> savedValues_; // what the file is known to hold
    std::optional<Values> pendingValues_; // what an issued, unreported write is putting there
    quint64 writeRevision_ = 0; // writes issued so far; the newest write's number
    // Last, so its worker has finished before the rest of the instance goes.
    SerialQueue writeQueue_;
};
