#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/TextRange.h"
#include "Services/Fields/WritingField.h"

#include <QSet>
#include <optional>

// Follows the focused field for the writing companion.
class WritingObserver {
public:
    // Web browsers, whose pages are read from the page rather than the screen: their macOS
    // identifiers and the desktop-file ids, Flatpak ids and window classes of the Linux browsers,
    // all in lower case, so lookups lower-case the identity first. Safe to first use from any
    // thread.
    static const QSet<QString>& browsers();

    // Whether fields of the kind are followed and drafted in: search boxes and code editors are
    // not written in as prose.
    static bool follows(InterfaceSurface surface);

    // Whether `text` went into the field in place of the selection it had: the selection lay
    // within the count before, the count changed by exactly the text's UTF-16 length less the
    // selection's, and the text now stands where the selection began. Without a known selection
    // nothing can be confirmed.
    static bool tookInsertion(const QString& text, const WritingField& field, qsizetype countBefore,
                              const std::optional<TextRange>& selectionBefore);
};
