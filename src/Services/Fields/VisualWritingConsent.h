#pragma once

#include <QString>

class DefaultsStore;

// The user's agreement to have canvas-like editors read off the screen. Agreeing to an earlier
// wording does not count, and switching screen reading off withdraws it.
namespace VisualWritingConsent {

inline const QString settingKey = QStringLiteral("visualWritingConsentVersion");
inline constexpr int currentVersion = 2;

bool isGranted(const DefaultsStore& defaults);
void grant(DefaultsStore& defaults);

}
