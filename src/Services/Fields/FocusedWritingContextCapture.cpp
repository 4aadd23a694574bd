// The capture of one dictation's writing context: the checks, the reading on the worker queue
// and the optional replacement of the nearby text by text off the screen.
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextRanges.h"
#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/FrontApplication.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Fields/AccessibilityTree.h"
#include "Services/Fields/FocusedWritingContextService.h"
#include "Services/Fields/NearbyText.h"
#include "Services/Fields/RecipientReader.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/WritingFields.h"
#include "Services/Observation/WritingObserver.h"
#include "Utilities/MainThread.h"
#include "Utilities/TextMetrics.h"

#include <QCoreApplication>

namespace {

constexpr std::chrono::milliseconds readingBudget {1000};
constexpr qsizetype beforeLimit = 4000;
constexpr qsizetype afterLimit = 2000;
constexpr qsizetype titleLimit = 160;
// Only a field this short can be showing nothing but its placeholder.
constexpr qsizetype placeholderCountLimit = 120;

bool hasTime(FocusedWritingContextService::Deadline deadline)
{
    return std::chrono::steady_clock::now() < deadline;
}

}

void FocusedWritingContextService::capture(const DictationTarget& target, CaptureCompletion completion)
{
    if (!mayCapture(target)) {
        completion(std::nullopt);
        return;
    }
    const QString identity = target.bundleIdentifier->toLower();
    const bool mayUseScreen = !WritingCompanionSettings::alwaysExcludedApps().contains(identity)
        && !WritingObserver::browsers().contains(identity);
    worker_.async([this, processIdentifier = qint64(*target.processIdentifier), sessionID = target.sessionID,
                   mayUseScreen, completion = std::move(completion)] {
        readForCapture(processIdentifier, sessionID, mayUseScreen, completion);
    });
}

bool FocusedWritingContextService::mayCapture(const DictationTarget& target) const
{
    if (!target.processIdentifier || *target.processIdentifier == QCoreApplication::applicationPid()) {
        return false;
    }
    const std::optional<qint64> front = FrontApplication::shared().processIdentifier();
    if (!front || *front != *target.processIdentifier) {
        return false;
    }
    return AccessibilityStatus::isTrusted() && WritingContextSettings::load(defaults_).allows(target.bundleIdentifier);
}

void FocusedWritingContextService::readForCapture(qint64 processIdentifier, const QUuid& sessionID, bool mayUseScreen,
                                                  const CaptureCompletion& completion)
{
    const std::optional<Reading> reading = read(processIdentifier, sessionID);
    if (!reading) {
        MainThread::post([completion] { completion(std::nullopt); });
        return;
    }
    const WritingContextSnapshot& snapshot = reading->snapshot;
    MainThread::post([completion, snapshot, isEmpty = snapshot.isEmpty()] {
        completion(isEmpty ? std::nullopt : std::optional<WritingContextSnapshot>(snapshot));
    });
    if (!mayUseScreen || !reading->fillsFromScreen) {
        return;
    }
    const std::optional<QString> fromScreen = screenReplacement(*reading, processIdentifier);
    if (!fromScreen) {
        return;
    }
    WritingContextSnapshot replaced = snapshot;
    replaced.nearbyText = *fromScreen;
    MainThread::post([completion, replaced] { completion(replaced); });
}

std::optional<QString> FocusedWritingContextService::screenReplacement(const Reading& reading, qint64 processIdentifier)
{
    const QString& nearby = reading.snapshot.nearbyText;
    const QString candidate =
        screenText_ ? screenText_->fillingIn(nearby, processIdentifier, reading.fieldFrame, false) : nearby;
    const QString cleaned = clean(candidate, nearbyLimit);
    return cleaned == nearby ? std::nullopt : std::optional<QString>(cleaned);
}

std::optional<FocusedWritingContextService::Reading> FocusedWritingContextService::read(qint64 processIdentifier,
                                                                                        const QUuid& sessionID)
{
    const Deadline deadline = std::chrono::steady_clock::now() + readingBudget;
    const WritingFieldPointer field = WritingFields::focused(processIdentifier, true);
    if (!field) {
        return std::nullopt;
    }
    const std::optional<AtSpiObject> element = field->accessibilityElement();
    if (!element) {
        std::optional<WritingContextSnapshot> found = snapshot(*field, sessionID);
        return found ? std::optional<Reading>(Reading {std::move(*found), false, std::nullopt}) : std::nullopt;
    }
    if (const auto* textField = dynamic_cast<const FocusedTextField*>(field.get())) {
        return read(*textField, processIdentifier, sessionID, deadline);
    }
    return read(FocusedTextField(*element, WritingFocus::Source::application, std::nullopt, &client_),
                processIdentifier, sessionID, deadline);
}

std::optional<FocusedWritingContextService::Reading> FocusedWritingContextService::read(const FocusedTextField& field,
                                                                                        qint64 processIdentifier,
                                                                                        const QUuid& sessionID,
                                                                                        Deadline deadline)
{
    const AtSpiObject& element = field.element();
    const std::optional<QString> role = field.role();
    static const QStringList readableRoles {QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"),
                                            QStringLiteral("AXComboBox")};
    if (!role || !readableRoles.contains(*role) || isProtected(element) || hasProtectedAncestor(element)
        || !hasTime(deadline)) {
        return std::nullopt;
    }
    const bool isTextArea = *role == QLatin1String("AXTextArea");
    const std::optional<TextRange> visible = client_.visibleRange(element);
    const std::optional<qsizetype> count = characterCount(element);
    const bool isTerminal =
        field.surface(AppIdentity::shared().identifier(processIdentifier)) == InterfaceSurface::terminal;

    std::optional<AroundCaret> around;
    if (isTextArea && field.isEditable() == false) {
        around = readOnlyText(element, visible, count, isTerminal);
    }
    if (!around) {
        around = aroundSelection(element, isTextArea, isTerminal, count, deadline);
    }
    if (!around) {
        around = AroundCaret {};
        if (isTextArea && visible && visible->location >= 0 && visible->length >= 1) {
            const qsizetype length = std::min(visible->length, beforeLimit);
            around->before = text(element, visible->end() - length, length).value_or(QString());
        }
    }
    if (count && *count <= placeholderCountLimit && field.showsPlaceholder()) {
        around = AroundCaret {};
    }

    QString nearby;
    if (!isTerminal && hasTime(deadline)) {
        nearby = NearbyText::read(element, AccessibilityTree(*this), nearbyLimit, nearbyMaximumElements, [deadline] {
                     return hasTime(deadline);
                 }).value_or(QString());
    }
    const QString title = hasTime(deadline) ? windowTitle(element).value_or(QString()) : QString();
    MessageRecipients recipients;
    if (!isTerminal && hasTime(deadline)) {
        recipients = this->recipients(element, std::min(deadline, std::chrono::steady_clock::now() + recipientsBudget));
    }

    Reading reading {cut(sessionID, around->before, around->after, nearby, title, std::move(recipients)), false,
                     std::nullopt};
    if (screenText_ && screenText_->isAllowed() && !isTerminal) {
        reading.fillsFromScreen = true;
        reading.fieldFrame = field.frame();
    }
    return reading;
}

std::optional<FocusedWritingContextService::AroundCaret>
FocusedWritingContextService::readOnlyText(const AtSpiObject& element, std::optional<TextRange> visible,
                                           std::optional<qsizetype> count, bool isTerminal)
{
    const std::optional<qsizetype> end = visible ? std::optional<qsizetype>(visible->end()) : count;
    if (!end || *end < 1) {
        return std::nullopt;
    }
    const qsizetype start = visible ? visible->location : 0;
    const qsizetype from = std::max(start, *end - beforeLimit);
    const QString shown = text(element, from, *end - from).value_or(QString());
    if (!isTerminal || !mayShowPanes(shown)) {
        return AroundCaret {shown, QString()};
    }
    const std::optional<TextRange> selection = client_.selection(element);
    if (selection && selection->location >= start && selection->location <= *end) {
        if (const std::optional<TextGrid::Excerpt> pane = paneExcerpt(element, selection->location, count)) {
            return AroundCaret {pane->before, pane->after};
        }
    }
    return AroundCaret {};
}

std::optional<FocusedWritingContextService::AroundCaret>
FocusedWritingContextService::aroundSelection(const AtSpiObject& element, bool isTextArea, bool isTerminal,
                                              std::optional<qsizetype> count, Deadline deadline)
{
    const std::optional<TextRange> selection = client_.selection(element);
    if (!selection) {
        return std::nullopt;
    }
    const std::optional<WritingContextRanges> ranges = WritingContextRanges::aroundSelection(
        selection->location, selection->length, count.value_or(selection->end()), beforeLimit, afterLimit);
    if (!ranges) {
        return std::nullopt;
    }
    AroundCaret around;
    around.before = text(element, ranges->before.location, ranges->before.length).value_or(QString());
    around.after = count ? text(element, ranges->after.location, ranges->after.length).value_or(QString())
                         : textWithoutCharacterCount(element, ranges->after.location, deadline).value_or(QString());
    if (isTextArea && (mayShowPanes(around.before) || mayShowPanes(around.after))) {
        const std::optional<TextGrid::Excerpt> pane =
            hasTime(deadline) ? paneExcerpt(element, selection->location, count) : std::nullopt;
        if (pane) {
            around = AroundCaret {pane->before, pane->after};
        } else if (isTerminal) {
            around = AroundCaret {};
        }
    }
    return around;
}

std::optional<WritingContextSnapshot> FocusedWritingContextService::snapshot(const WritingField& field,
                                                                             const QUuid& sessionID)
{
    if (!field.isTextInput() || field.isProtected()) {
        return std::nullopt;
    }
    const std::optional<TextRange> selection = field.selectedRange();
    const std::optional<qsizetype> count = field.characterCount();
    const std::optional<WritingContextRanges> ranges = selection && count
        ? WritingContextRanges::aroundSelection(selection->location, selection->length, *count, beforeLimit, afterLimit)
        : std::nullopt;
    if (!ranges) {
        return std::nullopt;
    }
    const auto textIn = [&](TextRange range) {
        return range.length > 0 ? field.text(range).value_or(QString()) : QString();
    };
    WritingContextSnapshot found =
        cut(sessionID, textIn(ranges->before), textIn(ranges->after), field.nearbyText(false),
            field.windowTitle().value_or(QString()), field.recipients());
    return found.isEmpty() ? std::nullopt : std::optional<WritingContextSnapshot>(std::move(found));
}

WritingContextSnapshot FocusedWritingContextService::cut(const QUuid& sessionID, const QString& before,
                                                         const QString& after, const QString& nearby,
                                                         const QString& title, MessageRecipients recipients)
{
    return WritingContextSnapshot {sessionID,
                                   clean(before, beforeLimit),
                                   TextMetrics::firstGraphemes(clean(after), afterLimit),
                                   clean(nearby, nearbyLimit),
                                   TextMetrics::firstGraphemes(clean(title), titleLimit),
                                   std::move(recipients)};
}
