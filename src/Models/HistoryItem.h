#pragma once

#include "Models/HistoryStages.h"
#include "Models/HistoryVersion.h"
#include "Models/InterfaceSurface.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <vector>

// One stored dictation or transcribed file.
struct HistoryItem {
    QUuid id;
    QDateTime date; // when it was added
    QString transcript; // the final text (what was pasted or copied), cleaned
    double duration = 0; // seconds of recording
    std::optional<QUrl> audioFileURL; // the recording that stays with the item
    std::optional<QString> modelUsed; // display name of the speech model
    std::optional<double> transcriptionTime; // seconds
    std::optional<HistoryStages> stages;
    std::optional<QString> applicationName; // the app dictated into
    std::optional<QString> bundleIdentifier; // that app's identity
    // The raw value of the kind of field, kept as stored even when this version knows no such kind.
    std::optional<QString> surfaceName;

    // The kind of field dictated into; none when `surfaceName` is absent or names no kind.
    std::optional<InterfaceSurface> surface() const;

    // The versions worth showing, in kind order: `heard` always when there are stages, then each
    // later stage whose words differ from the last one shown, and the final text when there is one.
    std::vector<HistoryVersion> versions() const;
    // The version the given one is compared with: the one shown before it, or for the final text
    // always the pasted text. None for the first version and for one not in the list.
    std::optional<HistoryVersion> comparisonSource(const HistoryVersion& version,
                                                   const std::vector<HistoryVersion>& versions) const;
    // Where the dictation was entered: "Chat or message box in Slack", "Entered in Slack", or none.
    std::optional<QString> placeDescription() const;
    // How correction following ended, in a sentence; none without a known stored reason.
    std::optional<QString> followingSummary() const;

    // Equal when `id`, `stages` and `audioFileURL` are: the fields that change after adding.
    friend bool operator==(const HistoryItem& left, const HistoryItem& right);
};

size_t qHash(const HistoryItem& item, size_t seed = 0);

// The optional members are left out when absent, never written as null. Dates are seconds since
// 2001, identifiers upper-case text, the recording its file URL.
void to_json(Json::json& j, const HistoryItem& item);
// Only `id`, `date` and `transcript` are required: without them the item fails. Every other
// member that is missing or unreadable reads as absent, `duration` as 0.
void from_json(const Json::json& j, HistoryItem& item);
