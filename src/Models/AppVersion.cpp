#include "Models/AppVersion.h"

#include "Constants/BuildConfig.h"
#include "Utilities/NumericStringOrder.h"

QString AppVersion::currentVersion()
{
    return reportedVersion(QString::fromUtf8(BuildConfig::appVersion));
}

QString AppVersion::reportedVersion(const QString& buildVersion)
{
    return buildVersion.trimmed().isEmpty() ? QStringLiteral("0.0") : buildVersion;
}

bool AppVersion::isNewerVersion(const QString& candidate, const QString& running)
{
    return NumericStringOrder::compare(candidate, running) > 0;
}

void to_json(Json::json& json, const AppVersion& version)
{
    json = {{"version", version.version},
            {"releaseNotes", std::vector<QString>(version.releaseNotes.cbegin(), version.releaseNotes.cend())},
            {"downloadURL", version.downloadURL},
            {"sha256", version.sha256}};
    if (version.releaseDate) {
        json["releaseDate"] = *version.releaseDate;
    }
}

void from_json(const Json::json& json, AppVersion& version)
{
    const auto notes = json.at("releaseNotes").get<std::vector<QString>>();
    version = AppVersion {json.at("version").get<QString>(), QStringList(notes.cbegin(), notes.cend()),
                          json.at("downloadURL").get<QUrl>(), json.at("sha256").get<QString>(),
                          Json::optionalField<QDateTime>(json, "releaseDate")};
}
