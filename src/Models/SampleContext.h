#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The text around the cursor when a kept sample was dictated, held until it expires.
struct SampleContext {
    QString before;
    QString after;
    QString nearby;
    std::optional<QString> window;
    // After this moment the context must be dropped.
    QDateTime expires;

    SampleContext() = default;
    // Keeps the last 4000 characters before the cursor, the first 2000 after it and the last 6000
    // nearby, and the window title trimmed to its first 160 (none when nothing is left). Counts
    // user-perceived characters, so none is split. A stored context is read back as it stands.
    SampleContext(const QString& before, const QString& after, const QString& nearby,
                  const std::optional<QString>& window, const QDateTime& expires);

    // No text around the cursor and none nearby; the window title does not count.
    bool isEmpty() const;

    bool operator==(const SampleContext&) const = default;
};

// Every key but `window` is required when read; `window` is written only when present.
void to_json(Json::json& j, const SampleContext& context);
void from_json(const Json::json& j, SampleContext& context);
