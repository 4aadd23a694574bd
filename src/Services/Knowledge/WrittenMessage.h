#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MessageRecipients.h"
#include "Services/Knowledge/KnowledgeSource.h"
#include "Services/Knowledge/SuggestionOutcome.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// One finished piece of the writer's own writing handed to knowledge learning: a message typed
// and sent, followed by the writing observer, or a dictation the writer spoke and then edited.
// In memory only; it is copied between subsystems and never written to a file.
struct WrittenMessage {
    // When the observer saw a typed message finished; a dictation's own date.
    QDateTime date;
    QString appName;
    InterfaceSurface surface = InterfaceSurface::general;
    std::optional<QString> windowTitle;
    std::optional<QString> site; // the web site of a field on a web page; never for a dictation
    MessageRecipients recipients; // empty lists when the app showed none
    // The writer's own words: a dictation's final text, trimmed; of a typed message the words that
    // did not come from a suggestion (empty when all of it did).
    QString written;
    // The text around the message, such as the thread it answered.
    QString context;
    std::optional<QUuid> field; // the followed field a typed message was written in
    std::optional<QString> bundleIdentifier;
    std::vector<SuggestionOutcome> suggestions; // typed messages only
    // For each suggestion taken into the field, by its identifier: what the taken part had become
    // when the message was sent.
    QHash<QUuid, QString> revised;
    int attempts = 0; // learning runs including the message that failed
    KnowledgeSource source = KnowledgeSource::typed;
    std::optional<QUuid> historyID; // the history entry of a dictation

    bool operator==(const WrittenMessage&) const = default;
};
