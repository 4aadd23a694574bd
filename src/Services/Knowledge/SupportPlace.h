#pragma once

#include "Models/InterfaceSurface.h"
#include "Services/Knowledge/StylePerson.h"

#include <QString>
#include <QUuid>
#include <optional>

// The place one message is counted under in a note's support: the person it was written to, or
// else the app and kind of field. In memory only; built once per message by whoever counts it.
struct SupportPlace {
    // The support context key: "p:" and the person's key, or "a:", the folded app name, "|" and
    // the kind of field's raw value.
    QString key;
    // The key the same person was counted under by name, before being matched to a person note;
    // its context is moved to `key` before the message is counted.
    std::optional<QString> formerKey;
    std::optional<QString> person; // display name of the person written to
    std::optional<QString> app; // as written, not folded
    std::optional<InterfaceSurface> surface;

    // All messages to one person count under one key, whatever the app; without a person, apps
    // whose names differ only in case, accents or width share a key.
    static SupportPlace make(const std::optional<StylePerson>& person, const std::optional<QString>& app,
                             std::optional<InterfaceSurface> surface);

    // "p:" and the note's id in upper case: the key of every message to the person of a person note.
    static QString personKey(const QUuid& note);

    // "to Anna in Mail", "in Mail", "in documents and email", or empty when nothing is known.
    QString phrase() const;

    bool operator==(const SupportPlace&) const = default;
};
