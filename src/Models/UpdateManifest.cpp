#include "Models/UpdateManifest.h"

#include "Utilities/InternetDateTime.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

bool matchesWhole(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

QStringList trimmedNotes(const std::optional<QStringList>& notes)
{
    QStringList result;
    for (const QString& note : notes.value_or(QStringList())) {
        if (QString trimmed = note.trimmed(); !trimmed.isEmpty()) {
            result.append(std::move(trimmed));
        }
    }
    return result;
}

}

UpdateManifest UpdateManifest::decode(const QByteArray& body)
{
    const std::optional<Json::json> document = Json::parse(body);
    if (!document || !document->is_object()) {
        throw std::invalid_argument("The update manifest is not a JSON object.");
    }
    try {
        const auto notes = Json::optionalField<std::vector<QString>>(*document, "notes");
        return UpdateManifest {
            document->at("version").get<QString>(),
            document->at("url").get<QString>(),
            document->at("sha256").get<QString>(),
            notes ? std::optional(QStringList(notes->cbegin(), notes->cend())) : std::nullopt,
            Json::optionalField<QString>(*document, "published_at"),
            Json::optionalField<QString>(*document, "minimum_system_version"),
        };
    } catch (const Json::json::exception& error) {
        throw std::invalid_argument(std::string("The update manifest cannot be read: ") + error.what());
    }
}

std::optional<AppVersion> UpdateManifest::update(const QUrl& website, const SystemVersion& systemVersion) const
{
    // ASCII digits only: other scripts' digits would pass a Unicode \d but not compare as numbers.
    if (!matchesWhole(QStringLiteral(R"([0-9]+(\.[0-9]+){0,3})"), version)) {
        return std::nullopt;
    }
    const QUrl downloadURL(url, QUrl::StrictMode);
    if (!downloadURL.isValid() || downloadURL.scheme() != QLatin1String("https")) {
        return std::nullopt;
    }
    if (downloadURL.host().isEmpty() || website.host().isEmpty() || downloadURL.host() != website.host()) {
        return std::nullopt;
    }
    if (!matchesWhole(QStringLiteral("[0-9a-fA-F]{64}"), sha256)) {
        return std::nullopt;
    }
    if (minimumSystemVersion && !system(systemVersion, *minimumSystemVersion)) {
        return std::nullopt;
    }
    return AppVersion {version, trimmedNotes(notes), downloadURL, sha256.toLower(),
                       publishedAt ? InternetDateTime::parse(*publishedAt) : std::nullopt};
}

bool UpdateManifest::system(const SystemVersion& systemVersion, const QString& minimum)
{
    return systemVersion >= SystemVersion::parse(minimum);
}
