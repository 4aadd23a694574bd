#include "Services/Knowledge/KnowledgeSupport.h"

#include "Utilities/CodePointOrder.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

constexpr double halfLifeSeconds = 7776000; // 90 days

// The factor that brings a weight as of `from` forward to `to`; nothing fades backwards.
double fading(const QDateTime& from, const QDateTime& to)
{
    const double age = std::max(0.0, static_cast<double>(from.msecsTo(to)) / 1000.0);
    return std::exp2(-age / halfLifeSeconds);
}

template <typename Contexts>
auto withKey(Contexts& contexts, const QString& key)
{
    return std::find_if(contexts.begin(), contexts.end(),
                        [&](const KnowledgeSupport::Context& context) { return context.key == key; });
}

}

qint64 KnowledgeSupport::Context::count() const
{
    return messages + dictations;
}

double KnowledgeSupport::Context::weightAt(const QDateTime& date) const
{
    return weight * fading(last, date);
}

void KnowledgeSupport::add(const SupportPlace& place, KnowledgeSource source, const QDateTime& date)
{
    if (place.formerKey) {
        rekey(*place.formerKey, place.key);
    }
    if (const auto existing = withKey(contexts, place.key); existing != contexts.end()) {
        count(place, source, date, *existing);
        return;
    }
    if (contexts.size() >= maximumContexts) {
        foldWeakest(date);
    }
    Context made;
    made.key = place.key;
    made.person = place.person;
    made.surface = place.surface;
    made.first = date;
    made.last = date;
    count(place, source, date, made);
    contexts.push_back(std::move(made));
}

void KnowledgeSupport::absorb(const KnowledgeSupport& support, const QDateTime& at)
{
    for (const Context& theirs : support.contexts) {
        if (const auto own = withKey(contexts, theirs.key); own != contexts.end()) {
            *own = merged(*own, theirs);
        } else {
            contexts.push_back(theirs);
        }
    }
    if (support.other) {
        fold(*support.other);
    }
    while (contexts.size() > maximumContexts) {
        foldWeakest(at);
    }
}

void KnowledgeSupport::rekey(const QString& oldKey, const QString& newKey)
{
    if (oldKey == newKey) {
        return;
    }
    const auto old = withKey(contexts, oldKey);
    if (old == contexts.end()) {
        return;
    }
    Context moved = std::move(*old);
    contexts.erase(old);
    moved.key = newKey;
    if (const auto existing = withKey(contexts, newKey); existing != contexts.end()) {
        *existing = merged(*existing, moved);
    } else {
        contexts.push_back(std::move(moved));
    }
}

void KnowledgeSupport::fold(const Context& context)
{
    Context remainder = context;
    remainder.key = QStringLiteral("other");
    if (context.person) {
        remainder.people += 1;
    }
    remainder.person.reset();
    remainder.surface.reset();
    other = other ? merged(*other, remainder) : remainder;
}

void KnowledgeSupport::count(const SupportPlace& place, KnowledgeSource source, const QDateTime& date, Context& into)
{
    const QDateTime latest = std::max(date, into.last);
    into.weight = into.weight * fading(into.last, latest) + fading(date, latest);
    if (source == KnowledgeSource::dictated) {
        into.dictations += 1;
    } else {
        into.messages += 1;
    }
    if (place.app && !place.app->isEmpty()) {
        into.apps.removeAll(*place.app);
        into.apps.append(*place.app);
        while (into.apps.size() > 4) {
            into.apps.removeFirst();
        }
    }
    if (place.person) {
        into.person = place.person;
    }
    into.first = std::min(into.first, date);
    into.last = latest;
}

KnowledgeSupport::Context KnowledgeSupport::merged(const Context& first, const Context& second)
{
    Context result = first;
    const QDateTime latest = std::max(first.last, second.last);
    result.weight = first.weight * fading(first.last, latest) + second.weight * fading(second.last, latest);
    result.messages = first.messages + second.messages;
    result.dictations = first.dictations + second.dictations;
    result.people = first.people + second.people;
    QStringList apps = first.apps + second.apps;
    apps.removeDuplicates();
    std::sort(apps.begin(), apps.end(), CodePointOrder::precedes);
    result.apps = apps.mid(0, 4);
    result.first = std::min(first.first, second.first);
    result.last = latest;
    return result;
}

void KnowledgeSupport::foldWeakest(const QDateTime& at)
{
    if (contexts.empty()) {
        return;
    }
    auto weakest = contexts.begin();
    for (auto candidate = contexts.begin() + 1; candidate != contexts.end(); ++candidate) {
        if (candidate->weightAt(at) < weakest->weightAt(at)) {
            weakest = candidate;
        }
    }
    const Context removed = std::move(*weakest);
    contexts.erase(weakest);
    fold(removed);
}

qint64 KnowledgeSupport::people() const
{
    const auto named = std::count_if(contexts.cbegin(), contexts.cend(),
                                     [](const Context& context) { return context.person.has_value(); });
    return static_cast<qint64>(named) + (other ? other->people : 0);
}

qint64 KnowledgeSupport::count() const
{
    qint64 total = other ? other->count() : 0;
    for (const Context& context : contexts) {
        total += context.count();
    }
    return total;
}

std::optional<QDateTime> KnowledgeSupport::first() const
{
    std::optional<QDateTime> earliest = other ? std::optional(other->first) : std::nullopt;
    for (const Context& context : contexts) {
        earliest = earliest ? std::min(*earliest, context.first) : context.first;
    }
    return earliest;
}

std::optional<QDateTime> KnowledgeSupport::last() const
{
    std::optional<QDateTime> latest = other ? std::optional(other->last) : std::nullopt;
    for (const Context& context : contexts) {
        latest = latest ? std::max(*latest, context.last) : context.last;
    }
    return latest;
}

QStringList KnowledgeSupport::apps() const
{
    const auto asOf = last();
    if (!asOf) {
        return {};
    }
    QHash<QString, double> scores;
    const auto score = [&](const Context& context) {
        for (const QString& app : context.apps) {
            scores[app] += context.weightAt(*asOf);
        }
    };
    std::for_each(contexts.cbegin(), contexts.cend(), score);
    if (other) {
        score(*other);
    }
    QStringList ranked = scores.keys();
    std::sort(ranked.begin(), ranked.end(), [&](const QString& left, const QString& right) {
        const double leftScore = scores.value(left);
        const double rightScore = scores.value(right);
        if (leftScore != rightScore) {
            return leftScore > rightScore;
        }
        return CodePointOrder::precedes(left, right);
    });
    return ranked;
}

qint64 KnowledgeSupport::breadth() const
{
    return static_cast<qint64>(contexts.size()) + (other ? 1 : 0);
}
