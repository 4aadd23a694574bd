#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MessageRecipients.h"
#include "Services/Fields/ScreenDraftInsertion.h"
#include "Services/Fields/ScreenDraftLayout.h"
#include "Services/Fields/WritingTextScope.h"

#include <QRectF>
#include <QString>
#include <QUuid>
#include <optional>

// One reading of the focused field, handed from field observation to the companion. Two readings
// are equal when every field is: a repeated reading tells the companion nothing has moved.
struct WritingLook {
    // The followed field; for a draft read off the screen, the screen observation.
    QUuid field;
    QString bundleIdentifier;
    QString appName;
    // `document` for a draft read off the screen.
    InterfaceSurface surface = InterfaceSurface::general;
    std::optional<QString> windowTitle;
    // The host of the web page the field lies in.
    std::optional<QString> site;
    // At most the last 4000 characters before the caret (the selection's start); in a terminal,
    // the prompt line up to the caret.
    QString before;
    // At most the first 2000 characters after the selection.
    QString after;
    bool hasSelection = false;
    // Empty without a selection.
    QString selected;
    // Nothing but white space and invisibles was read; in a terminal, nothing typed after the
    // prompt.
    bool isEmpty = false;
    // The text around the field: in a terminal the screen above the prompt, for a screen-read
    // draft the text read off the screen.
    QString nearby;
    MessageRecipients recipients;
    // The user has changed the field since following began.
    bool hasTyped = false;
    // Seconds since the field last changed.
    double idle = 0;
    // In screen coordinates with the origin at the top left; absent until located.
    std::optional<QRectF> caret;
    // Taken while the user was waiting for an asked draft.
    bool isAsked = false;
    // The selection in the whole field, in UTF-16 units.
    qsizetype location = 0;
    qsizetype length = 0;
    WritingTextScope textScope = WritingTextScope::field;
    // The screen-reading consent a screen-read draft was read under.
    std::optional<QUuid> visualConsent;
    std::optional<ScreenDraftLayout> screenLayout;
    // Where a screen-read draft's text goes.
    std::optional<ScreenDraftInsertion> screenInsertion;
    bool screenPrepared = false;
    std::optional<quint64> screenRevision;

    // The text before and after the place a draft goes: the screen insertion's when the reading
    // has one, else the field's around the caret.
    const QString& draftBefore() const { return screenInsertion ? screenInsertion->before : before; }
    const QString& draftAfter() const { return screenInsertion ? screenInsertion->after : after; }

    bool operator==(const WritingLook&) const = default;
};
