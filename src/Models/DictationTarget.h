#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>
#include <optional>

// The app a dictation types into, as it was when the dictation key went down. Travels with the
// start request to the recorder and on to the field readers; an immutable value once built, so
// it may be handed to other threads.
struct DictationTarget {
    QUuid sessionID;
    std::optional<QString> bundleIdentifier;
    std::optional<qint32> processIdentifier;
};

Q_DECLARE_METATYPE(DictationTarget)
