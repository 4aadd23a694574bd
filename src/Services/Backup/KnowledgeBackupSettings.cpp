#include "Services/Backup/KnowledgeBackupSettings.h"

#include "Services/Backup/KnowledgeBackup.h"
#include "Utilities/DefaultsRecord.h"

KnowledgeBackupSettings KnowledgeBackupSettings::load(const DefaultsStore& defaults)
{
    return DefaultsRecord::read<KnowledgeBackupSettings>(defaults, QString::fromLatin1(storageKey))
        .value_or(KnowledgeBackupSettings {});
}

void KnowledgeBackupSettings::save(DefaultsStore& defaults) const
{
    DefaultsRecord::write(*this, defaults, QString::fromLatin1(storageKey));
}

bool KnowledgeBackupSettings::isAllowed() const
{
    return isEnabled && grantedRemote == remote && !KnowledgeBackup::problem(remote);
}

void to_json(Json::json& j, const KnowledgeBackupSettings& settings)
{
    j = Json::json {{"isEnabled", settings.isEnabled}, {"remote", settings.remote}};
    Json::setIfPresent(j, "grantedRemote", settings.grantedRemote);
    Json::setIfPresent(j, "lastBackup", settings.lastBackup);
    Json::setIfPresent(j, "sentDigest", settings.sentDigest);
    Json::setIfPresent(j, "lastError", settings.lastError);
}

void from_json(const Json::json& j, KnowledgeBackupSettings& settings)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the knowledge-backup settings must be an object", &j);
    }
    settings.isEnabled = Json::strictValue<bool>(j.at("isEnabled"));
    settings.remote = Json::strictValue<QString>(j.at("remote"));
    settings.grantedRemote = Json::optionalField<QString>(j, "grantedRemote");
    settings.lastBackup = Json::optionalField<QDateTime>(j, "lastBackup");
    settings.sentDigest = Json::optionalField<QString>(j, "sentDigest");
    settings.lastError = Json::optionalField<QString>(j, "lastError");
}
