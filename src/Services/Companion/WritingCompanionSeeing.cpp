#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Companion/WrittenText.h"
#include "Utilities/AppLogger.h"
#include "Utilities/TextMetrics.h"

namespace {

QString sourceName(const WritingLook& look)
{
    if (!look.screenInsertion) {
        return QStringLiteral("page");
    }
    return look.screenInsertion->source == ScreenDraftInsertion::Source::confirmedScreen
        ? QStringLiteral("confirmedScreen")
        : QStringLiteral("accessibility");
}

QString wholeText(const WritingLook& look)
{
    return look.before + look.selected + look.after;
}

}

WritingCompanionService::Asked WritingCompanionService::Asked::of(const WritingLook& look)
{
    return {WritingCompanionService::key(look), static_cast<qint64>(WrittenText::wordCount(look.nearby))};
}

bool WritingCompanionService::Asked::covers(const WritingLook& look) const
{
    return key == WritingCompanionService::key(look)
        && static_cast<qint64>(WrittenText::wordCount(look.nearby)) < conversationWords + 5;
}

QString WritingCompanionService::text(const WritingLook& look)
{
    const QChar bar(u'|');
    if (look.textScope == WritingTextScope::screenContext) {
        return look.nearby + bar + sourceName(look) + bar + look.draftBefore() + bar + look.draftAfter();
    }
    return TextMetrics::lastGraphemes(look.before, 240) + bar
        + QString::number(TextMetrics::graphemeCount(look.selected)) + bar
        + TextMetrics::firstGraphemes(look.selected, 80) + bar + TextMetrics::firstGraphemes(look.after, 40);
}

QString WritingCompanionService::key(const WritingLook& look)
{
    return look.field.toString(QUuid::WithoutBraces).toUpper() + u'|' + text(look);
}

bool WritingCompanionService::mayRetain(const WritingLook& look) const
{
    switch (look.textScope) {
    case WritingTextScope::field: return true;
    case WritingTextScope::visibleRegion: return false;
    case WritingTextScope::screenContext: return screenAuthorizes_(look.visualConsent);
    }
    return false;
}

bool WritingCompanionService::mayUse(const WritingLook& look) const
{
    if (!mayRetain(look)) {
        return false;
    }
    if (look.textScope != WritingTextScope::screenContext || !look.screenRevision) {
        return true;
    }
    return inputRevision_() == look.screenRevision;
}

void WritingCompanionService::saw(std::optional<WritingLook> look)
{
    if (look && look->textScope == WritingTextScope::screenContext && !look->screenPrepared && screenSession_
        && sameScreenSnapshot(*look, *screenSession_)) {
        look->screenInsertion = screenSession_->screenInsertion;
        look->screenPrepared = true;
    }
    latestLook_ = look && mayUse(*look) ? look : std::nullopt;
    if (!latestLook_) {
        leaveField();
        return;
    }
    const WritingLook current = *latestLook_;
    if (!policy_.suggests || isDictating_ || policy_.excludesApp(current.bundleIdentifier)
        || policy_.excludesHost(current.site)) {
        leaveField();
        return;
    }
    if (screenChoice_) {
        if (!sameScreenSnapshot(current, screenChoice_->look)) {
            close(false);
        }
        return;
    }
    if (draftWanted_) {
        qCInfo(AppLogger::companion(), "Draft waits: saw %s, caret %d, asked %d",
               qUtf8Printable(toRaw(current.surface)), current.caret.has_value(), current.isAsked);
        if (current.caret && (current.isAsked || !observer_)) {
            stopWaitingForDraft();
            prepareDraft(current, draftExplains_);
            return;
        }
    }
    if (shown_) {
        Shown seen = *shown_;
        if (accepting_ == shown_->id) {
            seen.typed += acceptingPart_;
        }
        if (!isStillValid(seen, current)) {
            close(false);
        } else if (!shown_->place && current.caret && *current.caret != shown_->caret) {
            if (const auto rest = WritingSuggestions::remainder(seen.text, seen.typed)) {
                shown_->caret = *current.caret;
                if (auto* display = panel()) {
                    display->show(*rest, shown_->kind, *current.caret, true, false);
                }
            }
        }
        return;
    }
    if (showHeld(current)) {
        return;
    }
    if (request_) {
        if (requestIsAsked_) {
            auto* display = panel();
            if (current.field == requestField_ && isDrafting_ && showsProgressAtCursor_ && display
                && !display->isVisible() && current.caret) {
                display->showProgress(requestKind_, *current.caret);
            } else if (current.field != requestField_ && display) {
                display->hideProgress();
            }
            return;
        }
        if (requested_ && requested_->covers(current)) {
            return;
        }
        cancelRequest();
        saw(current);
        return;
    }
    if (current.textScope != WritingTextScope::field || !suggestsAsYouType_) {
        return;
    }
    const auto kind = WritingSuggestions::kind(current, false);
    if (!kind || !current.caret) {
        return;
    }
    if ((dismissed_ && dismissed_->covers(current)) || (requested_ && requested_->covers(current))) {
        return;
    }
    if (lastRequest_ && monotonic_() - *lastRequest_ < 1.0) {
        return;
    }
    ask(*kind, current, key(current), false, false);
}

void WritingCompanionService::prepareDraft(const WritingLook& look, bool explains)
{
    if (!mayUse(look)) {
        return;
    }
    if (look.textScope == WritingTextScope::screenContext) {
        if (!look.screenPrepared && look.screenLayout) {
            if (const auto position = look.screenLayout->preferred()) {
                close(false);
                setAsideRequest(look.field);
                screenChoice_ = ScreenChoice {QUuid::createUuid(), look, {*look.screenLayout, *position}, explains};
                showScreenChoice();
                return;
            }
        }
        if (showHeld(look)) {
            return;
        }
    }
    draft(look, explains);
}

void WritingCompanionService::stopAsYouType(const QUuid& field)
{
    if (request_ && !requestIsAsked_ && requestField_ == field) {
        cancelRequest();
        requested_.reset();
    }
}

bool WritingCompanionService::isSamePlace(const WritingLook& a, const WritingLook& b)
{
    if (a.textScope == WritingTextScope::field && b.textScope == WritingTextScope::field) {
        if (a.bundleIdentifier != b.bundleIdentifier || a.surface != b.surface || a.windowTitle != b.windowTitle
            || a.site != b.site || text(a) != text(b)) {
            return false;
        }
        return !WritingSuggestions::isBlank(wholeText(a)) || sharesConversation(a.nearby, b.nearby);
    }
    return a.field == b.field && a.textScope == b.textScope && a.visualConsent == b.visualConsent && text(a) == text(b);
}

std::optional<WritingCompanionService::Return> WritingCompanionService::reading(const WritingLook& now,
                                                                                const WritingLook& then)
{
    const bool screen =
        now.textScope == WritingTextScope::screenContext || then.textScope == WritingTextScope::screenContext;
    if (!screen) {
        if (text(now) == text(then)) {
            return Return::asLeft;
        }
        if (now.field == then.field && wholeText(now) == wholeText(then)) {
            return Return::cursorMoved;
        }
        return std::nullopt;
    }
    if (now.field != then.field || now.textScope != then.textScope || now.visualConsent != then.visualConsent
        || now.nearby != then.nearby) {
        return std::nullopt;
    }
    if (!now.screenInsertion && !then.screenInsertion) {
        return Return::asLeft;
    }
    if (now.screenInsertion && then.screenInsertion && now.screenInsertion->before == then.screenInsertion->before
        && now.screenInsertion->after == then.screenInsertion->after
        && now.screenInsertion->source == then.screenInsertion->source) {
        return Return::asLeft;
    }
    return std::nullopt;
}

bool WritingCompanionService::sameScreenSnapshot(const WritingLook& a, const WritingLook& b)
{
    return a.textScope == WritingTextScope::screenContext && b.textScope == WritingTextScope::screenContext
        && a.field == b.field && a.visualConsent == b.visualConsent && a.nearby == b.nearby
        && a.screenRevision == b.screenRevision && a.screenLayout == b.screenLayout;
}

bool WritingCompanionService::sharesConversation(const QString& a, const QString& b)
{
    const QString first = a.trimmed();
    const QString second = b.trimmed();
    if (first.isEmpty()) {
        return second.isEmpty();
    }
    if (second.isEmpty()) {
        return false;
    }
    const qsizetype firstLength = TextMetrics::graphemeCount(first);
    const qsizetype secondLength = TextMetrics::graphemeCount(second);
    const bool firstIsShorter = firstLength <= secondLength;
    const QString& shorter = firstIsShorter ? first : second;
    const QString& longer = firstIsShorter ? second : first;
    const qsizetype length = firstIsShorter ? firstLength : secondLength;
    const qsizetype n = std::min<qsizetype>(80, length);
    const QString beginning = TextMetrics::firstGraphemes(shorter, n);
    const QString middle = TextMetrics::graphemes(shorter).mid((length - n) / 2, n).join(QString());
    const QString end = TextMetrics::lastGraphemes(shorter, n);
    return longer.contains(beginning) || longer.contains(middle) || longer.contains(end);
}
