#include "Services/Fields/ScreenDraftReading.h"

#include <algorithm>

bool ScreenDraftTarget::matches(const ScreenDraftTarget& other) const
{
    return pid == other.pid && window == other.window && focus.source == other.focus.source && frame == other.frame
        && canvas == other.canvas && axWindow == other.axWindow && focus.element == other.focus.element;
}

QRectF ScreenDraftReading::anchor() const
{
    return {target.canvas.left() + 16, target.canvas.top() + 32, 1, 18};
}

std::optional<ScreenDraftReading> ScreenDraftRecovery::observation(const ScreenDraftTarget& target, const QString& text,
                                                                   quint64 revision, const QUuid& consent,
                                                                   std::chrono::steady_clock::time_point now,
                                                                   std::optional<ScreenDraftLayout> layout,
                                                                   std::optional<ScreenDraftInsertion> insertion)
{
    if (text.isEmpty())
        return std::nullopt;
    std::erase_if(recent_, [&](const ScreenDraftReading& reading) {
        return now - reading.read > maximumAge || reading.consent != consent;
    });
    const auto same = std::ranges::find_if(recent_, [&](const ScreenDraftReading& reading) {
        return reading.target.matches(target) && reading.text == text && reading.consent == consent;
    });
    ScreenDraftReading reading {
        .id = same != recent_.end() ? same->id : QUuid::createUuid(),
        .authorization = QUuid::createUuid(),
        .target = target,
        .text = text,
        .revision = revision,
        .read = now,
        .consent = consent,
        .layout = std::move(layout),
        .insertion = std::move(insertion),
    };
    std::erase_if(recent_, [&](const ScreenDraftReading& kept) { return kept.id == reading.id; });
    recent_.push_back(reading);
    if (std::ssize(recent_) > limit)
        recent_.erase(recent_.begin(), recent_.end() - limit);
    return reading;
}
