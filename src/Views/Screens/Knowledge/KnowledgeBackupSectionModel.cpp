#include "Views/Screens/Knowledge/KnowledgeBackupSectionModel.h"

#include "Services/Backup/KnowledgeBackup.h"
#include "Utilities/RelativeDateText.h"
#include "Views/Screens/Knowledge/KnowledgeBackupSource.h"

KnowledgeBackupSectionModel::KnowledgeBackupSectionModel(KnowledgeBackupSource& backup, Clock clock, QObject* parent)
    : QObject(parent)
    , backup_(backup)
    , clock_(std::move(clock))
    , address_(backup.settings().remote)
    , savedAddress_(address_)
{
    connect(&backup_, &KnowledgeBackupSource::settingsChanged, this, &KnowledgeBackupSectionModel::readSettings);
    connect(&backup_, &KnowledgeBackupSource::isWorkingChanged, this, &KnowledgeBackupSectionModel::backupChanged);
}

void KnowledgeBackupSectionModel::readSettings()
{
    const QString saved = backup_.settings().remote;
    if (saved != savedAddress_) {
        savedAddress_ = saved;
        // The user's typing is left alone.
        if (!editingAddress_) {
            setAddress(saved);
        }
    }
    emit backupChanged();
}

void KnowledgeBackupSectionModel::setAddress(const QString& address)
{
    if (address_ != address) {
        address_ = address;
        emit addressChanged();
    }
}

void KnowledgeBackupSectionModel::setEditingAddress(bool editing)
{
    if (editingAddress_ == editing) {
        return;
    }
    editingAddress_ = editing;
    emit editingAddressChanged();
    if (!editing) {
        saveAddress();
    }
}

QString KnowledgeBackupSectionModel::addressHint() const
{
    const QString trimmed = address_.trimmed();
    if (const std::optional<QString> problem = trimmed.isEmpty() ? std::nullopt : KnowledgeBackup::problem(trimmed)) {
        return *problem;
    }
    return QStringLiteral("Use a private repository. Git signs in with your SSH key or saved credentials.");
}

bool KnowledgeBackupSectionModel::addressHasProblem() const
{
    const QString trimmed = address_.trimmed();
    return !trimmed.isEmpty() && KnowledgeBackup::problem(trimmed);
}

QString KnowledgeBackupSectionModel::placeholder()
{
    return QString::fromLatin1(KnowledgeBackup::exampleAddress);
}

bool KnowledgeBackupSectionModel::canUseAddress() const
{
    return !KnowledgeBackup::problem(backup_.settings().remote);
}

QString KnowledgeBackupSectionModel::description() const
{
    const KnowledgeBackupSettings settings = backup_.settings();
    if (!settings.isEnabled) {
        return QStringLiteral("Off. Tarvik can keep a copy of your notes, style guides, corrections, and dictionary "
                              "in a private Git repository. History and recordings are never included.");
    }
    if (backup_.needsConsent()) {
        return QStringLiteral("Paused, because the address changed. Turn this on again to back up to the new one.");
    }
    return QStringLiteral("On. Tarvik sends changes to %1 about a minute after they happen. History and recordings "
                          "are never included.")
        .arg(KnowledgeBackup::host(settings.remote));
}

bool KnowledgeBackupSectionModel::isOn() const
{
    return backup_.settings().isAllowed();
}

void KnowledgeBackupSectionModel::setOn(bool on)
{
    if (!on) {
        backup_.disable();
        return;
    }
    saveAddress();
    if (canUseAddress()) {
        asksConsent_ = true;
        emit asksConsentChanged();
    }
    // The switch shows what is recorded, which turning it on has not changed.
    emit backupChanged();
}

bool KnowledgeBackupSectionModel::canSwitch() const
{
    return backup_.settings().isEnabled || canUseAddress();
}

QString KnowledgeBackupSectionModel::status() const
{
    const KnowledgeBackupSettings settings = backup_.settings();
    if (backup_.isWorking() || isLookingForBackup_) {
        return QStringLiteral("working");
    }
    if (settings.lastError) {
        return QStringLiteral("error");
    }
    if (settings.lastBackup && settings.isEnabled) {
        return QStringLiteral("backedUp");
    }
    return {};
}

QString KnowledgeBackupSectionModel::statusText() const
{
    const QString shown = status();
    if (shown == QLatin1String("working")) {
        return isLookingForBackup_ ? QStringLiteral("Reading the backup\u2026") : QStringLiteral("Backing up\u2026");
    }
    if (shown == QLatin1String("error")) {
        return *backup_.settings().lastError;
    }
    if (shown == QLatin1String("backedUp")) {
        return QStringLiteral("Backed up %1.").arg(relativeToNow(*backup_.settings().lastBackup));
    }
    return {};
}

bool KnowledgeBackupSectionModel::canBackUpNow() const
{
    return backup_.settings().isAllowed() && !backup_.isWorking();
}

bool KnowledgeBackupSectionModel::canRestore() const
{
    return canUseAddress() && !backup_.isWorking() && !isLookingForBackup_;
}

QString KnowledgeBackupSectionModel::consentTitle() const
{
    return QStringLiteral("Back up your knowledge to %1?").arg(KnowledgeBackup::host(backup_.settings().remote));
}

QString KnowledgeBackupSectionModel::consentMessage() const
{
    return QStringLiteral("Tarvik will send your notes, style guides, corrections, and dictionary to %1 and keep it "
                          "up to date. The notes describe the people you write to, so keep the repository private. "
                          "History and recordings are never sent. Changing the address withdraws this.")
        .arg(backup_.settings().remote);
}

QString KnowledgeBackupSectionModel::restoreTitle() const
{
    if (found_ && found_->date) {
        return QStringLiteral("Restore from the backup made %1?").arg(relativeToNow(*found_->date));
    }
    return QStringLiteral("Restore from the backup?");
}

QString KnowledgeBackupSectionModel::restoreMessage() const
{
    if (!found_) {
        return {};
    }
    return QStringLiteral("The backup holds %1. They replace the notes, style guides, corrections, and dictionary "
                          "on this computer. History stays.")
        .arg(KnowledgeBackup::summary(found_->contents));
}

void KnowledgeBackupSectionModel::saveAddress()
{
    const QString trimmed = address_.trimmed();
    if (trimmed != backup_.settings().remote) {
        backup_.setRemote(trimmed);
    }
}

void KnowledgeBackupSectionModel::allowBackup()
{
    if (!asksConsent_) {
        return;
    }
    asksConsent_ = false;
    emit asksConsentChanged();
    backup_.enable();
}

void KnowledgeBackupSectionModel::declineBackup()
{
    if (asksConsent_) {
        asksConsent_ = false;
        emit asksConsentChanged();
    }
}

void KnowledgeBackupSectionModel::backUpNow()
{
    if (canBackUpNow()) {
        backup_.backUpNow();
    }
}

void KnowledgeBackupSectionModel::lookForBackup()
{
    if (!canRestore()) {
        return;
    }
    saveAddress();
    isLookingForBackup_ = true;
    emit backupChanged();
    awaitLook(QPointer(this), backup_.latestBackup());
}

QCoro::Task<> KnowledgeBackupSectionModel::awaitLook(QPointer<KnowledgeBackupSectionModel> section,
                                                     QCoro::Task<std::optional<KnowledgeBackupService::Found>> look)
{
    std::optional<KnowledgeBackupService::Found> found = co_await std::move(look);
    if (!section) {
        co_return;
    }
    section->found_ = std::move(found);
    section->isLookingForBackup_ = false;
    emit section->backupChanged();
}

void KnowledgeBackupSectionModel::restore()
{
    if (found_) {
        const KnowledgeBackupService::Found found = *std::exchange(found_, std::nullopt);
        backup_.restore(found);
        emit backupChanged();
    }
}

void KnowledgeBackupSectionModel::dismissRestore()
{
    if (found_) {
        found_.reset();
        emit backupChanged();
    }
}

void KnowledgeBackupSectionModel::timePassed()
{
    emit backupChanged();
}

QString KnowledgeBackupSectionModel::relativeToNow(const QDateTime& date) const
{
    return RelativeDateText::text(date, clock_(), RelativeDateText::Style::namedFull);
}
