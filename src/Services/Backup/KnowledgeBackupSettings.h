#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

class DefaultsStore;

// What the user chose for the backup of their knowledge to a Git repository of their own, and
// what the last backup left behind.
struct KnowledgeBackupSettings {
    static constexpr const char* storageKey = "knowledgeBackupSettings";

    bool isEnabled = false;
    QString remote; // the repository address as last entered, trimmed
    std::optional<QString> grantedRemote; // the address the user agreed to send the knowledge to
    std::optional<QDateTime> lastBackup;
    std::optional<QString> sentDigest; // of the content last sent
    std::optional<QString> lastError; // the sentence describing the last failed backup

    // The stored record, or a new one when nothing is stored or the bytes cannot be read.
    static KnowledgeBackupSettings load(const DefaultsStore& defaults);
    // A record that cannot be encoded is not saved.
    void save(DefaultsStore& defaults) const;

    // On, agreed to for exactly this address, and the address is one a backup can go to.
    bool isAllowed() const;

    bool operator==(const KnowledgeBackupSettings&) const = default;
};

Q_DECLARE_METATYPE(KnowledgeBackupSettings)

// An object keyed by the field names; an absent optional is left out. "isEnabled" and "remote"
// are required.
void to_json(Json::json& j, const KnowledgeBackupSettings& settings);
void from_json(const Json::json& j, KnowledgeBackupSettings& settings);
