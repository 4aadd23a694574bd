#pragma once

#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/SuggestionKeyGrab.h"
#include "Services/Companion/WritingSuggestionPanelKey.h"
#include "Services/Companion/WritingSuggestions.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <functional>
#include <memory>

class OverlayWindow;
class QScreen;
class RawInputSource;
struct RawInputEvent;

// The floating panel beside the caret that shows a suggestion, a progress indicator or the
// screen-draft choice, in one overlay window that never takes the focus from the app the user
// types in. It decides nothing: key presses and button clicks go to `onKey`, and a grabbed key is
// kept from the app exactly when the companion handled it. Main thread only.
class WritingSuggestionPanel : public QObject, public SuggestionDisplay {
    Q_OBJECT

public:
    // A key the panel routes to the companion, from the keyboard or from a button of its views.
    using Key = WritingSuggestionPanelKey;
    using MakeKeyGrab = std::function<std::unique_ptr<SuggestionKeyGrab>()>;

    // The desktop's key grab and raw input unless others are given; the key grab is made at the
    // first suggestion.
    explicit WritingSuggestionPanel(MakeKeyGrab makeKeyGrab = {}, RawInputSource* rawInput = nullptr,
                                    QObject* parent = nullptr);
    ~WritingSuggestionPanel() override;

    void setOnKey(std::function<bool(const Key&)> onKey) override;
    void setOnClick(std::function<void()> onClick) override;
    bool isVisible() const override { return isVisible_; }
    void setUsesCurrentSelection(bool uses) override { usesCurrentSelection_ = uses; }
    void setContinuationHint(std::optional<QString> hint) override { continuationHint_ = std::move(hint); }

    bool show(const QString& text, WritingSuggestions::Kind kind, const QRectF& caret, bool allowsPartialAcceptance,
              bool announces) override;
    void showProgress(WritingSuggestions::Kind kind, const QRectF& caret) override;
    void hideProgress() override;
    bool showScreenChoice(const ScreenDraftChoice& choice, const QRectF& caret, const std::optional<QString>& appName,
                          Choose choose) override;
    void hide() override;

    // The panel's window once made; for tests and the gallery.
    OverlayWindow* window() const { return window_.get(); }

private:
    // The screen the caret is on, or the first one; none when there is no screen.
    static QScreen* screen(const QRectF& caret);
    std::optional<SuggestionKeyGrab::Outcome> startWatchingKeys(bool screenChoice);
    // Puts a card over its view on screen beside the caret; a width of 0 lets the card size
    // itself.
    void place(const QString& card, std::unique_ptr<QObject> view, const QRectF& caret, QScreen* screen, int width);
    void watchClicks();
    void handleRawInput(const RawInputEvent& event);
    void announce(const QString& text);
    // A view's action still belongs to what is on screen.
    bool isCurrent(const QUuid& presentation) const;

    MakeKeyGrab makeKeyGrab_;
    QPointer<RawInputSource> rawInput_;
    std::function<bool(const Key&)> onKey_;
    std::function<void()> onClick_;
    bool isVisible_ = false;
    bool usesCurrentSelection_ = false;
    std::optional<QString> continuationHint_;
    bool isShowingProgress_ = false;
    bool isShowingScreenChoice_ = false;
    // Before the window, so the card goes before its view.
    std::unique_ptr<QObject> content_;
    std::unique_ptr<OverlayWindow> window_;
    std::unique_ptr<SuggestionKeyGrab> keys_;
    bool isRouting_ = false;
    QMetaObject::Connection clicks_;
    QUuid presentationID_ = QUuid::createUuid();
};
