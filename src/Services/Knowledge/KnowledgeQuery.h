#pragma once

#include "Models/InterfaceSurface.h"

#include <QString>
#include <QStringList>
#include <optional>

// The writing the knowledge index is asked about and what surrounds it. Empty texts and lists
// where the asker knows nothing.
struct KnowledgeQuery {
    // The writing itself: a transcript, the text around the caret, a finished message or a sample.
    QString text;
    QString window; // the front window's title
    // Names the writing is addressed to, to and copied, without the writer.
    QStringList recipients;
    QString nearby; // the conversation or the rest of the page
    // Names of where the writing happens: the app (empty when unknown), the kind of field's
    // singular name and prompt description, and for typing suggestions the web site.
    QStringList place;
    std::optional<QString> app;
    std::optional<InterfaceSurface> surface;

    bool operator==(const KnowledgeQuery&) const = default;
};
