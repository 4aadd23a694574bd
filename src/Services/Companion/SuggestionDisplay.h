#pragma once

#include "Services/Companion/WritingSuggestionPanel.h"
#include "Services/Companion/WritingSuggestions.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// The floating panel beside the caret as the companion drives it: a suggestion, or a progress
// indicator while one is asked for. Main thread only.
class SuggestionDisplay {
public:
    virtual ~SuggestionDisplay() = default;

    // Each routed key; true when the companion used it, so the panel swallows it.
    std::function<bool(const WritingSuggestionPanel::Key&)> onKey;
    // A mouse press outside the app while something is shown.
    std::function<void()> onClick;
    // Read by the next `show` only.
    bool usesCurrentSelection = false;
    std::optional<QString> continuationHint;

    virtual bool isVisible() const = 0;
    // False when the panel cannot show it (no screen, or the keys cannot be watched).
    virtual bool show(const QString& text, WritingSuggestions::Kind kind, const QRectF& caret,
                      bool allowsPartialAcceptance, bool announces) = 0;
    virtual void showProgress(WritingSuggestions::Kind kind, const QRectF& caret) = 0;
    // Hides the panel only while it shows progress.
    virtual void hideProgress() = 0;
    virtual void hide() = 0;
};
