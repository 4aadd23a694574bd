#pragma once

#include "Services/Companion/WritingSuggestionPanelKey.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Fields/ScreenDraftChoice.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// How the companion drives the floating panel beside the caret: a suggestion, a progress
// indicator, or the screen-draft choice, with the keys that act on them. Caret rectangles are in
// screen points with the origin at the top left of the main screen. Main thread only.
class SuggestionDisplay {
public:
    using Key = WritingSuggestionPanelKey;
    using Choose = std::function<void(const std::optional<ScreenDraftChoice>&)>;

    virtual ~SuggestionDisplay() = default;

    // Asked for each routed key and each button of the panel's views; true when handled, and a
    // handled key is kept from the app.
    virtual void setOnKey(std::function<bool(const Key&)> onKey) = 0;
    // A mouse button pressed outside Tarvik's windows while a suggestion or choice is up.
    virtual void setOnClick(std::function<void()> onClick) = 0;
    virtual bool isVisible() const = 0;
    // Read by the next `show`: the suggestion will be pasted wherever the app's cursor then is.
    virtual void setUsesCurrentSelection(bool uses) = 0;
    // Read by the next `show`: where a screen draft continues.
    virtual void setContinuationHint(std::optional<QString> hint) = 0;

    // False, with nothing shown, when there is no screen or the keys cannot be taken.
    virtual bool show(const QString& text, WritingSuggestions::Kind kind, const QRectF& caret,
                      bool allowsPartialAcceptance, bool announces) = 0;
    // Does nothing while a suggestion or a choice is up.
    virtual void showProgress(WritingSuggestions::Kind kind, const QRectF& caret) = 0;
    // Hides the panel only when it shows progress.
    virtual void hideProgress() = 0;
    // False, with nothing shown, when there is no screen or the keys cannot be taken; again with
    // a moved position, it replaces the choice in place.
    virtual bool showScreenChoice(const ScreenDraftChoice& choice, const QRectF& caret,
                                  const std::optional<QString>& appName, Choose choose) = 0;
    virtual void hide() = 0;
};
