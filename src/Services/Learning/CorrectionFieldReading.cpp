#include "Services/Learning/CorrectionFieldReading.h"

#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Services/Fields/TextGrid.h"
#include "Services/Fields/WritingField.h"
#include "Services/Learning/CorrectionSession.h"
#include "Utilities/AppLogger.h"

namespace {

// The most read at once, and how far before the caret a longer text is read.
constexpr qsizetype screenWindowLimit = 24000;
constexpr qsizetype screenReachBeforeCaret = 18000;
// The paste is searched wider from the third look on, and only then may the field be a grid.
constexpr int narrowLooks = 2;
constexpr double widthTolerance = 0.25;
constexpr double overlapShare = 0.5;

}

namespace CorrectionFieldReading {

bool findPaste(CorrectionSpan& span, const WritingField& field)
{
    const std::optional<qsizetype> count = field.characterCount();
    if (!span.readsScreen) {
        const std::optional<TextRange> window =
            span.tracker.pasteWindow(field.selectedRange(), count, span.attempts > narrowLooks);
        const std::optional<QString> text = window ? field.text(*window) : std::nullopt;
        if (!text) {
            return false;
        }
        if (span.tracker.anchorPaste(*text, window->location, count)) {
            return true;
        }
        if (span.attempts <= narrowLooks || !looksLikeGrid(*text)) {
            return false;
        }
        span.readsScreen = true;
    }
    const std::optional<FieldScreen> shown = screen(field, span);
    return shown && span.tracker.anchorPaste(shown->screen, shown->cursorLine);
}

std::optional<FieldScreen> screen(const WritingField& field, CorrectionSpan& span)
{
    const std::optional<qsizetype> count = field.characterCount();
    if (!count || *count < 1) {
        return std::nullopt;
    }
    const std::optional<TextRange> selection = field.selectedRange();
    const qsizetype caret = selection ? selection->location : *count;
    qsizetype start = 0;
    if (*count > screenWindowLimit) {
        start = span.screenStart.value_or(std::max(std::min(caret, *count) - screenReachBeforeCaret, qsizetype(0)));
    }
    const qsizetype length = std::min(*count - start, screenWindowLimit);
    if (length < 1) {
        return std::nullopt;
    }
    std::optional<QString> text = field.text(TextRange {start, length});
    if (!text) {
        return std::nullopt;
    }
    // A kept start is a line start already; aligning it again would drop a line on every reading
    // and shift the remembered screen lines.
    if (start > 0 && !span.screenStart) {
        const qsizetype lineFeed = text->indexOf(QLatin1Char('\n'));
        if (lineFeed < 0) {
            return std::nullopt;
        }
        text->remove(0, lineFeed + 1);
        start += lineFeed + 1;
    }
    if (*count > screenWindowLimit && !span.screenStart) {
        span.screenStart = start;
    }
    const std::optional<TextGrid::Point> caretPoint = selection ? TextGrid::point(caret - start, *text) : std::nullopt;
    FieldScreen shown {TextGrid::screen(*text, span.tracker.screenPoint ? span.tracker.screenPoint : caretPoint),
                       std::nullopt};
    if (caretPoint) {
        for (qsizetype line = shown.screen.lines.size() - 1; line >= 0; --line) {
            if (shown.screen.lines.at(line).row <= caretPoint->row) {
                shown.cursorLine = line;
                break;
            }
        }
    }
    return shown;
}

bool looksLikeGrid(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar unit) { return unit.unicode() >= 0x2500 && unit.unicode() <= 0x257F; });
}

std::optional<QString> finalText(CorrectionSpan& span, const WritingField* field)
{
    const CorrectionTracker& tracker = span.tracker;
    if (!field) {
        return tracker.settled;
    }
    if (span.readsScreen) {
        const std::optional<FieldScreen> shown = screen(*field, span);
        return shown ? tracker.final(shown->screen) : tracker.settled;
    }
    const std::optional<qsizetype> count = field->characterCount();
    if (count && *count == 0) {
        return tracker.keptWhenCleared();
    }
    const std::optional<TextRange> window = tracker.followWindow(count);
    return window ? tracker.final(field->text(*window), window->location) : tracker.settled;
}

std::optional<CorrectionPlace> place(const WritingField& field, AtSpiClient& client)
{
    // Each call below is bounded by the client's own call timeout.
    const std::optional<AtSpiObject> element = field.accessibilityElement();
    if (!element) {
        return std::nullopt;
    }
    const std::optional<AtSpiObject> window = client.window(*element);
    if (!window) {
        return std::nullopt;
    }
    const std::optional<AccessibilityRole> role = client.accessibilityRole(*element);
    if (!role || role->role.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QRectF> frame = client.extents(*element);
    if (!frame) {
        return std::nullopt;
    }
    return CorrectionPlace {*window, *frame, role->role};
}

bool occupiesSamePlace(const QRectF& first, const QRectF& second)
{
    if (first.width() <= 0 || first.height() <= 0 || second.width() <= 0 || second.height() <= 0) {
        return false;
    }
    const QRectF overlap = first.intersected(second);
    if (overlap.isEmpty()) {
        return false;
    }
    if (std::abs(first.width() - second.width()) > widthTolerance * std::max(first.width(), second.width())) {
        return false;
    }
    const auto area = [](const QRectF& rectangle) { return rectangle.width() * rectangle.height(); };
    return area(overlap) >= overlapShare * std::min(area(first), area(second));
}

bool takesOver(const WritingField& field, CorrectionSession& session, const PlaceReader& placeOf)
{
    if (!session.place || !field.isTextInput() || !session.mayFollow(field) || session.spans.empty()) {
        return false;
    }
    const std::optional<CorrectionPlace> place = placeOf(field);
    if (!place || place->role != session.place->role || place->window != session.place->window
        || !occupiesSamePlace(place->frame, session.place->frame)) {
        return false;
    }
    CorrectionSpan& oldest = *session.spans.front();
    bool isRecognized = false;
    if (oldest.readsScreen) {
        const std::optional<FieldScreen> shown = screen(field, oldest);
        isRecognized = shown && oldest.tracker.recognizes(shown->screen);
    } else {
        const std::optional<TextRange> window = oldest.tracker.followWindow(field.characterCount());
        isRecognized = window && oldest.tracker.recognizes(field.text(*window), window->location);
    }
    if (isRecognized) {
        AppLogger::info(QStringLiteral("Following a dictation into the field that replaced its own"),
                        AppLogger::category("Learning"));
    }
    return isRecognized;
}

bool isExcluded(const CorrectionSession& session, const DefaultsStore& defaults)
{
    std::optional<QString> bundleIdentifier;
    if (session.pending && session.pending->record.bundleIdentifier) {
        bundleIdentifier = session.pending->record.bundleIdentifier;
    } else if (!session.spans.empty()) {
        bundleIdentifier = session.spans.front()->record.bundleIdentifier;
    }
    return WritingContextSettings::load(defaults).excludes(bundleIdentifier);
}

}
