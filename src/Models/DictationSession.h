#pragma once

#include "Models/DictationTarget.h"

#include <QString>
#include <QUuid>
#include <optional>

// The recorder window controller's record of the dictation in progress. `begin` is the one gate
// for new dictations: while a session is active every further start is refused, so a dictation
// never starts twice and its target is never replaced half-way. Main thread only.
class DictationSession {
public:
    // False, changing nothing, while a dictation is in progress; otherwise starts one with a
    // fresh id. Either identifier may be none: a dictation without a known front app is valid.
    bool begin(const std::optional<QString>& targetApplicationBundleIdentifier,
               std::optional<qint32> processIdentifier);
    // Harmless on an inactive session.
    void end();

    const std::optional<QString>& targetApplicationBundleIdentifier() const
    {
        return targetApplicationBundleIdentifier_;
    }
    std::optional<qint32> targetProcessIdentifier() const { return targetProcessIdentifier_; }
    const std::optional<QUuid>& id() const { return id_; }
    bool isActive() const { return id_.has_value(); }

    // What travels with the start request; none while no dictation is in progress.
    std::optional<DictationTarget> target() const;

private:
    std::optional<QString> targetApplicationBundleIdentifier_;
    std::optional<qint32> targetProcessIdentifier_;
    std::optional<QUuid> id_;
};
