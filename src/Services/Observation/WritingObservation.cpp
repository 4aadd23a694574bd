#include "Services/Observation/WritingObservation.h"

#include "Services/Fields/ScreenDrafts.h"
#include "Utilities/DefaultsStore.h"

WritingObservation::WritingObservation(Desktop desktop, Outlet outlet, QSet<QString> appsThatShowText)
    : desktop_(std::move(desktop))
    , outlet_(std::move(outlet))
    , appsThatShowText_(std::move(appsThatShowText))
{
}

QSet<QString> WritingObservation::storedShownText(const DefaultsStore* defaults)
{
    if (!defaults) {
        return {};
    }
    const QStringList stored = defaults->value(shownTextKey).toStringList();
    return QSet<QString>(stored.begin(), stored.end());
}

void WritingObservation::rememberShownText(DefaultsStore& defaults, const QString& bundleIdentifier)
{
    QStringList stored = defaults.value(shownTextKey).toStringList();
    stored.append(bundleIdentifier);
    if (stored.size() > mostShownTextApps) {
        stored = stored.mid(stored.size() - mostShownTextApps);
    }
    defaults.setValue(shownTextKey, stored);
}

void WritingObservation::update(const WritingFollowPolicy& policy)
{
    if (policy == policy_) {
        return;
    }
    policy_ = policy;
    pendingPaste_.reset();
    cancelAcceptances();
    forgetFields();
    if (policy_.isActive() && outlet_.watchInput) {
        outlet_.watchInput();
    }
    outlet_.watchActivation(policy_.isActive());
    if (!policy_.isActive()) {
        outlet_.cancelSchedule();
        send(std::nullopt);
        return;
    }
    arm(normalInterval);
}

void WritingObservation::dictationStarted()
{
    pendingPaste_.reset();
    isPaused_ = true;
    if (desktop_.screenDrafts) {
        desktop_.screenDrafts->setPaused(true);
    }
    send(std::nullopt);
}

void WritingObservation::dictationEnded()
{
    isPaused_ = false;
    if (desktop_.screenDrafts) {
        desktop_.screenDrafts->setPaused(false);
    }
    lastDictationEnd_ = desktop_.now();
    if (policy_.isActive()) {
        arm(normalInterval);
    }
}

void WritingObservation::discardAll()
{
    pendingPaste_.reset();
    cancelAcceptances();
    forgetFields();
}

void WritingObservation::forgetFields()
{
    entries_.clear();
    ignored_.clear();
    if (outlet_.forgetScreen) {
        outlet_.forgetScreen();
    }
    screenDraft_.reset();
    if (desktop_.screenDrafts) {
        desktop_.screenDrafts->forget();
    }
}

void WritingObservation::lookNow()
{
    if (!policy_.isActive() || isPaused_) {
        return;
    }
    const QDateTime now = desktop_.now();
    askedAt_ = now;
    askedUntil_ = now.addMSecs(qint64(askedWindow * 1000));
    lastReason_.reset();
    saidReading_ = false;
    tick();
}

void WritingObservation::pin(const QSet<QUuid>& ids)
{
    pinned_ = ids;
}

void WritingObservation::appActivated()
{
    if (!policy_.isActive() || isPaused_) {
        return;
    }
    arrivingUntil_ = desktop_.now().addMSecs(qint64(arrivingWindow * 1000));
    tick();
}

std::optional<QRectF> WritingObservation::caret(qsizetype location, const QUuid& id) const
{
    if (screenDraft_ && screenDraft_->id == id) {
        return screenDraft_->anchor();
    }
    for (const EntryPointer& entry : entries_) {
        if (entry->id == id) {
            if (auto bounds = entry->field->caretBounds(location)) {
                return bounds;
            }
            return entry->field->estimatedCaret();
        }
    }
    return std::nullopt;
}

void WritingObservation::cancelAcceptances()
{
    deliveryVersion_ = QUuid::createUuid();
    for (auto& [id, acceptance] : inFlight_) {
        acceptance->cancel();
    }
    inFlight_.clear();
}

void WritingObservation::send(const std::optional<WritingLook>& look)
{
    if (!look && !sentLook_) {
        return;
    }
    sentLook_ = look.has_value();
    outlet_.see(look);
}

void WritingObservation::arm(double seconds)
{
    outlet_.schedule(seconds);
}

double WritingObservation::seconds(const QDateTime& from, const QDateTime& to) const
{
    return double(from.msecsTo(to)) / 1000.0;
}
