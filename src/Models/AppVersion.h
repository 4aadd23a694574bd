#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// One release that the update service offers and that has passed every check of its manifest
// (UpdateManifest::update builds it). Everything after the check works from this value.
struct AppVersion {
    QString version;
    QStringList releaseNotes;
    QUrl downloadURL;
    QString sha256; // 64 lower-case hexadecimal digits
    std::optional<QDateTime> releaseDate;

    bool operator==(const AppVersion&) const = default;

    // The running app's version, the build's project version; "0.0" when the build has none.
    static QString currentVersion();
    // A build's version as the app reports it: "0.0" for a build without one.
    static QString reportedVersion(const QString& buildVersion);

    // Whether the candidate orders strictly after the running version, compared as whole texts
    // with runs of digits by value: 1.10 is newer than 1.9, and 1.0.0 than 1.0.
    static bool isNewerVersion(const QString& candidate, const QString& running);
};

Q_DECLARE_METATYPE(AppVersion)

void to_json(Json::json& json, const AppVersion& version);
void from_json(const Json::json& json, AppVersion& version);
