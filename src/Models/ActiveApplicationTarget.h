#pragma once

#include "Utilities/Json.h"

#include <QString>

// The app the user last started a dictation in, remembered so the settings can offer it by name.
struct ActiveApplicationTarget {
    QString bundleIdentifier; // the app's identity (desktop-file id, WM_CLASS class or executable)
    QString applicationName; // as the desktop names it

    bool operator==(const ActiveApplicationTarget&) const = default;
};

// Both keys are always written.
void to_json(Json::json& j, const ActiveApplicationTarget& target);
// Both keys are required, as texts.
void from_json(const Json::json& j, ActiveApplicationTarget& target);
