#pragma once

#include "Utilities/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

// How a document file turned out when loaded. A store that gets newerVersion or inaccessible
// must leave the file exactly as it is and not write it for the rest of the run.
enum class LoadOutcome {
    value, // the file existed, its version is supported and it decoded
    missing, // nothing exists at the location
    newerVersion, // written by a newer Tarvik
    inaccessible, // exists, but its bytes could not be read
    unreadable, // read, but does not decode
};

template <typename T>
struct Loaded {
    LoadOutcome outcome;
    std::optional<T> value;
};

// The one way Tarvik stores its own JSON files: versioned documents written atomically,
// readable by the user only, in folders readable by the user only.
namespace PrivateJSONFile {

class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The raw document, after the existence, readability and version checks.
Loaded<Json::json> loadDocument(const QString& path, int supportedVersion);

// The same checks for a document's bytes from elsewhere: value, newerVersion or unreadable.
Loaded<Json::json> decodeDocument(const QByteArray& bytes, int supportedVersion);

template <typename T>
Loaded<T> decoded(Loaded<Json::json> document)
{
    if (document.outcome != LoadOutcome::value) {
        return {document.outcome, std::nullopt};
    }
    try {
        return {LoadOutcome::value, document.value->template get<T>()};
    } catch (const Json::json::exception&) {
        return {LoadOutcome::unreadable, std::nullopt};
    }
}

template <typename T>
Loaded<T> load(const QString& path, int supportedVersion)
{
    return decoded<T>(loadDocument(path, supportedVersion));
}

template <typename T>
Loaded<T> decode(const QByteArray& bytes, int supportedVersion)
{
    return decoded<T>(decodeDocument(bytes, supportedVersion));
}

// Compact JSON with sorted keys; nothing when the value cannot be encoded.
template <typename T>
std::optional<QByteArray> encode(const T& value)
{
    try {
        return Json::dump(Json::json(value));
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

// Creates each missing folder on the way with 0700; folders that exist keep their permissions.
// Throws WriteError.
void makeFolders(const QString& folder);
// The same, and the folder itself is left at 0700 even when it was there already, as an earlier
// install may have left it. Throws WriteError.
void makePrivateFolder(const QString& folder);
// Leaves a file that exists at 0600, silently; nothing when it is missing or cannot be changed.
void makePrivate(const QString& path);

// Creates missing folders (0700), replaces the file atomically and leaves it at 0600.
// Backup exclusion has no counterpart on Linux and is accepted for the callers' sake.
void write(const QByteArray& bytes, const QString& path, bool excludedFromBackup);

// "name.json" becomes "name.unreadable-<whole seconds since 1970>.json" in the same folder.
QString quarantinePath(const QString& path, const QDateTime& now);

// Whether a copy of the file moved aside by `quarantine` lies in its folder.
bool hasQuarantinedCopy(const QString& path);

// Moves a file that did not decode aside, readable by the user only (it holds what the file held);
// a failed move leaves it where it is, silently.
void quarantine(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

}
