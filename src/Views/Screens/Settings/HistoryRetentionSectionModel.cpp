#include "Views/Screens/Settings/HistoryRetentionSectionModel.h"

#include "Models/HistoryRetentionSummary.h"
#include "Services/HistoryService.h"

#include <QVariantMap>
#include <algorithm>
#include <array>

namespace {

// The dictation menu: by age, by count, then for good, with a divider between the groups.
constexpr std::array<std::optional<DictationRetention>, 11> dictationMenu {
    DictationRetention::sevenDays,  DictationRetention::fourteenDays,
    DictationRetention::thirtyDays, DictationRetention::ninetyDays,
    DictationRetention::oneYear,    std::nullopt,
    DictationRetention::last100,    DictationRetention::last500,
    DictationRetention::last1000,   std::nullopt,
    DictationRetention::always,
};

constexpr std::array<std::optional<RecordingRetention>, 5> recordingMenu {
    RecordingRetention::none,       RecordingRetention::oneDay,        RecordingRetention::sevenDays,
    RecordingRetention::thirtyDays, RecordingRetention::withDictation,
};

template <typename Entries, typename Title>
QVariantList retentionMenuEntries(const Entries& entries, Title title)
{
    QVariantList menu;
    for (const auto& entry : entries) {
        const bool isDivider = !entry.has_value();
        menu.append(QVariantMap {{QStringLiteral("title"), isDivider ? QString() : title(*entry)},
                                 {QStringLiteral("isDivider"), isDivider}});
    }
    return menu;
}

template <typename Entries, typename Choice>
int retentionMenuIndex(const Entries& entries, Choice choice)
{
    return static_cast<int>(std::ranges::find(entries, std::optional(choice)) - entries.begin());
}

}

HistoryRetentionSectionModel::HistoryRetentionSectionModel(HistoryService& history, Clock clock, QTimeZone timeZone,
                                                           QObject* parent)
    : QObject(parent)
    , history_(history)
    , clock_(std::move(clock))
    , timeZone_(std::move(timeZone))
{
    connect(&history_, &HistoryService::retentionChanged, this, &HistoryRetentionSectionModel::changed);
    connect(&history_, &HistoryService::itemsChanged, this, &HistoryRetentionSectionModel::changed);
}

void HistoryRetentionSectionModel::change(DictationRetention dictations, RecordingRetention recordings)
{
    HistoryRetentionPlan plan =
        HistoryRetentionPlan::make(history_.items(), dictations, recordings, clock_(), timeZone_);
    if (plan.removesNothing()) {
        setPending(std::nullopt);
        history_.setRetention(dictations, recordings);
        return;
    }
    setPending(PendingRetention {dictations, recordings, std::move(plan)});
}

QString HistoryRetentionSectionModel::pendingDescription() const
{
    if (!pending_) {
        return QString();
    }
    const QSet<QUuid>& expiredItems = pending_->plan.expiredItems;
    const auto recordingsGoingWithTheirDictation =
        std::ranges::count_if(history_.items(), [&](const HistoryItem& item) {
            return item.audioFileURL.has_value() && expiredItems.contains(item.id);
        });
    return HistoryRetentionSummary::removal(
        static_cast<int>(expiredItems.size()),
        static_cast<int>(pending_->plan.expiredAudio.size() + recordingsGoingWithTheirDictation));
}

QVariantList HistoryRetentionSectionModel::dictationChoices() const
{
    return retentionMenuEntries(dictationMenu, [](DictationRetention choice) { return title(choice); });
}

QVariantList HistoryRetentionSectionModel::recordingChoices() const
{
    return retentionMenuEntries(recordingMenu, [](RecordingRetention choice) { return title(choice); });
}

int HistoryRetentionSectionModel::dictationIndex() const
{
    return retentionMenuIndex(dictationMenu, history_.dictationRetention());
}

int HistoryRetentionSectionModel::recordingIndex() const
{
    return retentionMenuIndex(recordingMenu, history_.recordingRetention());
}

QString HistoryRetentionSectionModel::confirmationTitle() const
{
    return pending_ ? QStringLiteral("Remove %1 now?").arg(pendingDescription()) : QString();
}

QString HistoryRetentionSectionModel::confirmationMessage() const
{
    return pending_ ? HistoryRetentionSummary::text(pending_->dictations, pending_->recordings)
            + QStringLiteral(" What falls outside that is removed now and cannot be restored.")
                    : QString();
}

void HistoryRetentionSectionModel::chooseDictations(int index)
{
    if (index >= 0 && index < static_cast<int>(dictationMenu.size()) && dictationMenu[index]) {
        change(*dictationMenu[index], history_.recordingRetention());
    }
}

void HistoryRetentionSectionModel::chooseRecordings(int index)
{
    if (index >= 0 && index < static_cast<int>(recordingMenu.size()) && recordingMenu[index]) {
        change(history_.dictationRetention(), *recordingMenu[index]);
    }
}

void HistoryRetentionSectionModel::confirm()
{
    if (const std::optional<PendingRetention> confirmed = pending_) {
        setPending(std::nullopt);
        history_.setRetention(confirmed->dictations, confirmed->recordings);
    }
}

void HistoryRetentionSectionModel::cancel()
{
    setPending(std::nullopt);
}

void HistoryRetentionSectionModel::setPending(std::optional<PendingRetention> pending)
{
    const bool hadPending = pending_.has_value();
    pending_ = std::move(pending);
    if (hadPending || pending_) {
        emit changed();
    }
}
