#pragma once

#include "Services/Backup/KnowledgeBackupService.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class KnowledgeBackupSource;

// The Overview tab's card for keeping the knowledge in a Git repository of the user's own: the
// repository address, the switch that asks before anything is sent, what the backup is doing, and
// "Back up now" and "Restore from backup…" with its question. Owns no backup data: it shows the
// backup's published state, and every change goes through it.
//
// Two readings of the address coexist: the hint under the field judges the address as typed,
// while the switch and the buttons judge the saved one. The typed address is saved on Return,
// when the field loses the focus, before the switch turns on and before a restore; a saved
// address changed elsewhere replaces the typed one while the field has no focus.
//
// Its own state is the typed address, the open consent question, a running look for the newest
// backup and the backup that look found, all cleared with each new section. A look goes on when
// the section is gone, and its answer is then dropped. Main thread only.
class KnowledgeBackupSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Overview tab makes its backup section's view model.")
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    // Whether the address field has the keyboard focus; losing it saves the address.
    Q_PROPERTY(bool editingAddress READ editingAddress WRITE setEditingAddress NOTIFY editingAddressChanged)
    Q_PROPERTY(QString addressHint READ addressHint NOTIFY addressChanged)
    Q_PROPERTY(bool addressHasProblem READ addressHasProblem NOTIFY addressChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

    Q_PROPERTY(QString description READ description NOTIFY backupChanged)
    // Turning it on only asks; turning it off turns the backup off at once.
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY backupChanged)
    Q_PROPERTY(bool canSwitch READ canSwitch NOTIFY backupChanged)
    // "working", "error", "backedUp", or empty for no status line.
    Q_PROPERTY(QString status READ status NOTIFY backupChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY backupChanged)
    Q_PROPERTY(bool canBackUpNow READ canBackUpNow NOTIFY backupChanged)
    Q_PROPERTY(bool canRestore READ canRestore NOTIFY backupChanged)

    Q_PROPERTY(bool asksConsent READ asksConsent NOTIFY asksConsentChanged)
    Q_PROPERTY(QString consentTitle READ consentTitle NOTIFY backupChanged)
    Q_PROPERTY(QString consentMessage READ consentMessage NOTIFY backupChanged)

    // While a backup found by "Restore from backup…" waits for the user's answer.
    Q_PROPERTY(bool asksToRestore READ asksToRestore NOTIFY backupChanged)
    Q_PROPERTY(QString restoreTitle READ restoreTitle NOTIFY backupChanged)
    Q_PROPERTY(QString restoreMessage READ restoreMessage NOTIFY backupChanged)

public:
    using Clock = std::function<QDateTime()>;

    explicit KnowledgeBackupSectionModel(KnowledgeBackupSource& backup, Clock clock = &QDateTime::currentDateTime,
                                         QObject* parent = nullptr);

    QString address() const { return address_; }
    void setAddress(const QString& address);
    bool editingAddress() const { return editingAddress_; }
    void setEditingAddress(bool editing);
    // The problem of the typed address, or the neutral advice.
    QString addressHint() const;
    bool addressHasProblem() const;
    static QString placeholder();

    QString description() const;
    bool isOn() const;
    void setOn(bool on);
    bool canSwitch() const;
    QString status() const;
    QString statusText() const;
    bool canBackUpNow() const;
    bool canRestore() const;

    bool asksConsent() const { return asksConsent_; }
    QString consentTitle() const;
    QString consentMessage() const;

    bool asksToRestore() const { return found_.has_value(); }
    QString restoreTitle() const;
    QString restoreMessage() const;

    // Stores the typed address, trimmed, unless it is the saved one.
    Q_INVOKABLE void saveAddress();
    // "Back up" in the consent question.
    Q_INVOKABLE void allowBackup();
    // "Not now", or the question closed otherwise.
    Q_INVOKABLE void declineBackup();
    Q_INVOKABLE void backUpNow();
    // "Restore from backup…": looks for the newest backup, and asks about the one it finds.
    Q_INVOKABLE void lookForBackup();
    // "Restore" in the question: the found backup replaces what is here.
    Q_INVOKABLE void restore();
    // The question closed without restoring.
    Q_INVOKABLE void dismissRestore();
    // Relative times are worded again for the present moment.
    Q_INVOKABLE void timePassed();

signals:
    void addressChanged();
    void editingAddressChanged();
    void backupChanged();
    void asksConsentChanged();

private:
    static QCoro::Task<> awaitLook(QPointer<KnowledgeBackupSectionModel> section,
                                   QCoro::Task<std::optional<KnowledgeBackupService::Found>> look);
    void readSettings();
    // The saved address passes the check.
    bool canUseAddress() const;
    QString relativeToNow(const QDateTime& date) const;

    KnowledgeBackupSource& backup_;
    Clock clock_;
    QString address_;
    // The saved address last seen, so that only a change of it replaces the typed one.
    QString savedAddress_;
    bool editingAddress_ = false;
    bool asksConsent_ = false;
    bool isLookingForBackup_ = false;
    std::optional<KnowledgeBackupService::Found> found_;
};
