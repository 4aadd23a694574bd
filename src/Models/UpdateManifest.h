#pragma once

#include "Models/AppVersion.h"
#include "Models/SystemVersion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The update service's "updates/latest.json", exactly as sent. Reading it checks only its shape;
// update() decides whether it is an offer the app may act on.
struct UpdateManifest {
    QString version;
    QString url;
    QString sha256;
    std::optional<QStringList> notes;
    std::optional<QString> publishedAt;
    std::optional<QString> minimumSystemVersion;

    // Strict: a missing required key, or any value of the wrong type (a number inside "notes"
    // too), refuses the whole document with a description of what is wrong. Unknown keys are
    // ignored.
    static UpdateManifest decode(const QByteArray& body);

    // The offer, or nothing when any rule fails: a version of one to four dotted digit groups,
    // an https download on exactly the service's host, a 64-digit hexadecimal digest, and a
    // minimum system version the running system meets.
    std::optional<AppVersion> update(const QUrl& website, const SystemVersion& systemVersion) const;

    // Whether the system meets a dotted minimum; a minimum without a readable number (empty,
    // letters) is met by every system.
    static bool system(const SystemVersion& systemVersion, const QString& minimum);
};
