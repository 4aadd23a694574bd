#include "Models/WritingCompanionSettings.h"
#include "Services/Observation/WritingObservation.h"
#include "Services/Observation/WritingObserver.h"
#include "Utilities/AppLogger.h"

#include <QLoggingCategory>

namespace {

const QLoggingCategory& companionLog()
{
    return AppLogger::category("Companion");
}

}

void WritingObservation::tick()
{
    if (!policy_.isActive() || isPaused_) {
        return;
    }
    const QDateTime now = desktop_.now();
    if (askedUntil_ && now >= *askedUntil_) {
        askedUntil_.reset();
    }
    if (arrivingUntil_ && now >= *arrivingUntil_) {
        arrivingUntil_.reset();
    }
    const bool asked = askedUntil_.has_value();
    const bool arriving = arrivingUntil_.has_value();
    const double interval = asked ? askedInterval : normalInterval;

    const bool trusted = desktop_.isTrusted();
    const std::optional<App> app = trusted ? desktop_.frontApp() : std::nullopt;
    if (!trusted || !app || app->processIdentifier == desktop_.ownProcess || !app->bundleIdentifier
        || policy_.excludesApp(app->bundleIdentifier)) {
        if (asked) {
            explainClosedApp(app, trusted);
        }
        followedPID_.reset();
        leave(nullptr, now);
        send(std::nullopt);
        arm(restingInterval);
        return;
    }
    const qint64 pid = app->processIdentifier;
    const QString bundleIdentifier = *app->bundleIdentifier;
    const QString appName = app->name.value_or(bundleIdentifier);

    const WritingFieldPointer focused = desktop_.focused(pid, asked);
    if ((!focused || !focused->isTextInput()) && followScreenDraft(pid, *app, focused, asked)) {
        leave(nullptr, now);
        arm(interval);
        return;
    }

    EntryPointer entry;
    if (!focused) {
        if (followedPID_ == pid && misses_ < allowedMisses) {
            ++misses_;
            arm(arriving ? arrivingInterval : interval);
            return;
        }
        misses_ = 0;
    } else {
        misses_ = 0;
        const std::optional<bool> editable = focused->isEditable();
        const bool terminalException = terminalApps().contains(bundleIdentifier.toLower())
            && focused->surface(bundleIdentifier) == InterfaceSurface::terminal;
        if (focused->isTextInput() && (editable != false || terminalException) && focused->isProtected()) {
            dropProtected(pid, *focused);
        } else if (!focused->isTextInput() || (editable == false && !terminalException)) {
            // Nothing to follow.
        } else {
            for (const EntryPointer& candidate : entries_) {
                if (candidate->pid == pid && candidate->field->isSame(*focused)) {
                    entry = candidate;
                    break;
                }
            }
            if (entry) {
                entry->field = focused;
                if (asked) {
                    sayReading(*focused);
                }
            } else if (std::none_of(ignored_.begin(), ignored_.end(),
                                    [&](const WritingFieldPointer& field) { return field->isSame(*focused); })) {
                if (asked) {
                    sayReading(*focused);
                }
                entry = begin(focused, pid, bundleIdentifier, appName, now, asked);
            }
        }
    }

    if (asked) {
        const QString focus =
            focused ? desktop_.role(*focused).value_or(QStringLiteral("field")) : QStringLiteral("none");
        AppLogger::info(QStringLiteral("Asked look: focus %1, text input %2, followed %3")
                            .arg(focus,
                                 focused && focused->isTextInput() ? QStringLiteral("true") : QStringLiteral("false"),
                                 entry ? QStringLiteral("true") : QStringLiteral("false")),
                        companionLog());
    }

    if (!entry) {
        if (asked) {
            tell(whyClosed(focused, pid, bundleIdentifier, appName));
        }
        leave(nullptr, now);
        followedPID_.reset();
        send(std::nullopt);
        if (arriving) {
            arm(arrivingInterval);
        } else if (entries_.empty() && !asked) {
            arm(restingInterval);
        } else {
            arm(interval);
        }
        return;
    }
    leave(entry.get(), now);
    followedPID_ = pid;
    arrivingUntil_.reset();
    follow(*entry, now, asked);
    arm(interval);
}

void WritingObservation::dropProtected(qint64 pid, const WritingField& focused)
{
    std::erase_if(entries_, [&](const EntryPointer& entry) {
        if (entry->pid != pid || !entry->field->isSame(focused)) {
            return false;
        }
        if (const auto acceptance = inFlight_.find(entry->id); acceptance != inFlight_.end()) {
            acceptance->second->cancel();
            inFlight_.erase(acceptance);
        }
        return true;
    });
}

void WritingObservation::explainClosedApp(const std::optional<App>& app, bool trusted)
{
    if (!trusted) {
        tell(NoDraft {NoDraftReason(NoDraftReason::Case::noAccessibility), std::nullopt, std::nullopt});
        return;
    }
    if (!app || app->processIdentifier == desktop_.ownProcess || !app->bundleIdentifier) {
        return;
    }
    const QString lowered = app->bundleIdentifier->toLower();
    const NoDraftReason reason = WritingCompanionSettings::alwaysExcludedApps().contains(lowered)
        ? NoDraftReason(NoDraftReason::Case::passwordManager)
        : NoDraftReason::excludedApp(app->name.value_or(*app->bundleIdentifier));
    tell(NoDraft {reason, desktop_.windowFrame(app->processIdentifier), std::nullopt});
}

NoDraftReason WritingObservation::appReason(const QString& bundleIdentifier, const QString& appName) const
{
    return appsThatShowText_.contains(bundleIdentifier) ? NoDraftReason::unreadableField(appName)
                                                        : NoDraftReason::unsupportedApp(appName);
}

NoDraft WritingObservation::whyClosed(const WritingFieldPointer& focused, qint64 pid, const QString& bundleIdentifier,
                                      const QString& appName) const
{
    std::optional<QRectF> area = focused ? desktop_.fieldFrame(*focused) : std::nullopt;
    if (!area) {
        area = desktop_.windowFrame(pid);
    }
    const auto told = [&](NoDraftReason reason) { return NoDraft {std::move(reason), area, std::nullopt}; };
    const bool isBrowser = WritingObserver::browsers().contains(bundleIdentifier.toLower());
    if (!focused || !focused->isTextInput()) {
        return told(NoDraftReason::focus(focused ? desktop_.role(*focused) : std::nullopt, appName, isBrowser,
                                         appsThatShowText_.contains(bundleIdentifier)));
    }
    if (focused->isEditable() == false) {
        return told(NoDraftReason(NoDraftReason::Case::noField));
    }
    if (focused->isProtected()) {
        return told(NoDraftReason(NoDraftReason::Case::protectedField));
    }
    const InterfaceSurface surface = focused->surface(bundleIdentifier);
    if (!WritingObserver::follows(surface)) {
        return told(NoDraftReason::notForWriting(surface));
    }
    const WebPage page = focused->webPage();
    const std::optional<QString> site = siteOf(page);
    if (isBrowser && !page.isWeb) {
        return told(NoDraftReason(NoDraftReason::Case::browserField));
    }
    if (site && policy_.excludesHost(site)) {
        return told(NoDraftReason::excludedSite(*site));
    }
    if (isBrowser && !site && !policy_.excludedSites.isEmpty()) {
        return told(NoDraftReason(NoDraftReason::Case::unknownSite));
    }
    return told(appReason(bundleIdentifier, appName));
}

void WritingObservation::tell(const NoDraft& noDraft)
{
    if (lastReason_ == noDraft) {
        return;
    }
    AppLogger::info(QStringLiteral("Cannot read: %1, settled %2")
                        .arg(noDraft.reason.logName(),
                             noDraft.reason.isSettled() ? QStringLiteral("true") : QStringLiteral("false")),
                    companionLog());
    lastReason_ = noDraft;
    outlet_.cannotRead(noDraft);
}

void WritingObservation::sayReading(const WritingField& field)
{
    if (saidReading_) {
        return;
    }
    saidReading_ = true;
    const std::optional<TextRange> selection = field.selectedRange();
    if (!selection) {
        outlet_.reading(field.estimatedCaret(), false);
        return;
    }
    std::optional<QRectF> caret = field.caretBounds(selection->end());
    if (!caret) {
        caret = field.caretBounds(selection->location);
    }
    if (!caret) {
        caret = field.estimatedCaret();
    }
    outlet_.reading(caret, selection->length > 0);
}

void WritingObservation::ignore(const WritingFieldPointer& field)
{
    ignored_.push_back(field);
    if (qsizetype(ignored_.size()) > mostIgnored) {
        ignored_.erase(ignored_.begin());
    }
}

NoDraft WritingObservation::unreadable(const Entry& entry) const
{
    return NoDraft {appReason(entry.bundleIdentifier, entry.appName), desktop_.fieldFrame(*entry.field), std::nullopt};
}
