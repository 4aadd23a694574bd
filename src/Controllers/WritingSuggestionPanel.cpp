#include "Controllers/WritingSuggestionPanel.h"

#include "Platform/X11/X11RawInputReader.h"
#include "Platform/X11/X11SuggestionKeyGrab.h"
#include "Services/Input/SystemInputActivity.h"
#include "Views/Overlays/OverlayWindow.h"
#include "Views/Overlays/ScreenDraftChoiceView.h"
#include "Views/Overlays/ScreenDraftExplanation.h"
#include "Views/Overlays/WritingProgressView.h"
#include "Views/Overlays/WritingSuggestionView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using Kind = WritingSuggestions::Kind;
using Outcome = SuggestionKeyGrab::Outcome;

namespace {

// The suggestion and the screen choice are laid out this wide.
constexpr int cardWidth = 480;

WritingSuggestionPanel::MakeKeyGrab desktopKeyGrab()
{
    return [] { return std::make_unique<X11SuggestionKeyGrab>([] { SystemInputActivity::shared().noteKey(); }); };
}

}

WritingSuggestionPanel::WritingSuggestionPanel(MakeKeyGrab makeKeyGrab, RawInputSource* rawInput, QObject* parent)
    : QObject(parent)
    , makeKeyGrab_(makeKeyGrab ? std::move(makeKeyGrab) : desktopKeyGrab())
    , rawInput_(rawInput)
{
}

WritingSuggestionPanel::~WritingSuggestionPanel()
{
    if (keys_) {
        keys_->stop();
    }
}

void WritingSuggestionPanel::setOnKey(std::function<bool(const Key&)> onKey)
{
    onKey_ = std::move(onKey);
}

void WritingSuggestionPanel::setOnClick(std::function<void()> onClick)
{
    onClick_ = std::move(onClick);
}

QScreen* WritingSuggestionPanel::screen(const QRectF& caret)
{
    if (QGuiApplication::screens().isEmpty()) {
        return nullptr;
    }
    QScreen* under = QGuiApplication::screenAt(caret.center().toPoint());
    return under != nullptr ? under : QGuiApplication::primaryScreen();
}

std::optional<Outcome> WritingSuggestionPanel::startWatchingKeys(bool screenChoice)
{
    if (!keys_) {
        keys_ = makeKeyGrab_();
        keys_->setOnKey([this](const Key& key) { return onKey_ && onKey_(key); });
    }
    const Outcome outcome = keys_->start(screenChoice);
    if (outcome == Outcome::refused) {
        return std::nullopt;
    }
    isRouting_ = true;
    return outcome;
}

bool WritingSuggestionPanel::show(const QString& text, Kind kind, const QRectF& caret, bool allowsPartialAcceptance,
                                  bool announces)
{
    QScreen* on = screen(caret);
    if (on == nullptr) {
        return false;
    }
    const auto outcome = startWatchingKeys(false);
    if (!outcome) {
        return false;
    }
    isShowingProgress_ = false;
    isShowingScreenChoice_ = false;
    // Without the sentence and paragraph keys their buttons would promise what the keys do not do.
    const bool offersParts = allowsPartialAcceptance && *outcome == Outcome::granted;
    const WritingSuggestionView::Parts parts(text, kind, offersParts, usesCurrentSelection_, continuationHint_);
    presentationID_ = QUuid::createUuid();
    const QUuid presentation = presentationID_;
    QPointer<WritingSuggestionPanel> self(this);
    auto view = std::make_unique<WritingSuggestionView>(text, kind, parts, [self, presentation](const Key& key) {
        // A button has no release to keep, so the answer is not used.
        if (self && self->isCurrent(presentation) && !self->isShowingProgress_ && self->onKey_) {
            self->onKey_(key);
        }
    });
    place(QStringLiteral("Views/Overlays/WritingSuggestionCard.qml"), std::move(view), caret, on, cardWidth);
    watchClicks();
    if (announces) {
        announce(WritingSuggestionView::spokenName(kind) + QStringLiteral(": ") + text + QStringLiteral(". ")
                 + parts.spokenHint());
    }
    return true;
}

void WritingSuggestionPanel::showProgress(Kind kind, const QRectF& caret)
{
    if (isVisible_ && !isShowingProgress_) {
        return;
    }
    QScreen* on = screen(caret);
    if (on == nullptr) {
        return;
    }
    isShowingProgress_ = true;
    place(QStringLiteral("Views/Overlays/WritingProgressCard.qml"), std::make_unique<WritingProgressView>(kind), caret,
          on, 0);
}

void WritingSuggestionPanel::hideProgress()
{
    if (isShowingProgress_) {
        hide();
    }
}

bool WritingSuggestionPanel::showScreenChoice(const ScreenDraftChoice& choice, const QRectF& caret,
                                              const std::optional<QString>& appName, Choose choose)
{
    QScreen* on = screen(caret);
    if (on == nullptr || !startWatchingKeys(true)) {
        return false;
    }
    const bool wasShown = isShowingScreenChoice_ && isVisible_;
    isShowingScreenChoice_ = true;
    presentationID_ = QUuid::createUuid();
    isShowingProgress_ = false;
    const QUuid presentation = presentationID_;
    QPointer<WritingSuggestionPanel> self(this);
    auto view = std::make_unique<ScreenDraftChoiceView>(
        choice, appName,
        [self, presentation, choose = std::move(choose)](const std::optional<ScreenDraftChoice>& chosen) {
            if (self && self->isCurrent(presentation) && choose) {
                choose(chosen);
            }
        },
        [self, presentation] {
            if (self && self->isCurrent(presentation) && self->onKey_) {
                self->onKey_(Key(Key::Case::dismiss));
            }
        });
    place(QStringLiteral("Views/Overlays/ScreenDraftChoiceCard.qml"), std::move(view), caret, on, cardWidth);
    watchClicks();
    const auto insertion = choice.insertion();
    const QString hint = insertion ? insertion->hint() : QString();
    if (wasShown) {
        announce(hint);
    } else {
        announce(QStringLiteral("Where should this continue? ") + ScreenDraftExplanation::cursor(appName)
                 + QStringLiteral(" ") + ScreenDraftChoiceView::selectionNote() + QStringLiteral(" ") + hint
                 + QStringLiteral(". Enter or Tab confirms, arrow keys change the position, Shift Tab drafts from the "
                                  "page, Escape cancels. Nothing is pasted yet."));
    }
    return true;
}

void WritingSuggestionPanel::hide()
{
    if (!isVisible_) {
        return;
    }
    isVisible_ = false;
    isShowingProgress_ = false;
    isShowingScreenChoice_ = false;
    window_->orderOut();
    if (isRouting_) {
        isRouting_ = false;
        keys_->stop();
    }
    QObject::disconnect(clicks_);
    clicks_ = {};
}

void WritingSuggestionPanel::place(const QString& card, std::unique_ptr<QObject> view, const QRectF& caret,
                                   QScreen* screen, int width)
{
    if (!window_) {
        window_ = std::make_unique<OverlayWindow>();
    }
    // The progress indicator lets clicks through; a suggestion and a screen choice take them.
    window_->setIgnoresMouseEvents(isShowingProgress_);
    window_->present(card, view.get(), width, caret, screen->availableGeometry());
    // The old view goes once its card has gone, which may be in the middle of a click.
    if (content_) {
        content_.release()->deleteLater();
    }
    content_ = std::move(view);
    window_->orderFrontRegardless();
    isVisible_ = true;
}

void WritingSuggestionPanel::watchClicks()
{
    if (clicks_) {
        return;
    }
    if (!rawInput_) {
        rawInput_ = &X11RawInputReader::shared();
    }
    clicks_ = connect(rawInput_, &RawInputSource::rawInput, this, &WritingSuggestionPanel::handleRawInput);
}

void WritingSuggestionPanel::handleRawInput(const RawInputEvent& event)
{
    // Buttons 1 to 3; the wheel's 4 to 7 are no click.
    const bool isClick = event.kind == RawInputEvent::Kind::buttonPress && event.detail >= 1 && event.detail <= 3;
    if (isClick && QGuiApplication::topLevelAt(QCursor::pos()) == nullptr && onClick_) {
        onClick_();
    }
}

void WritingSuggestionPanel::announce(const QString& text)
{
    window_->announce(text);
}

bool WritingSuggestionPanel::isCurrent(const QUuid& presentation) const
{
    return isVisible_ && presentationID_ == presentation;
}
