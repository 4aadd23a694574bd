#include "Views/Screens/History/HistoryViewModel.h"

#include "Models/HistoryRetentionSummary.h"
#include "Services/AudioPlayerService.h"
#include "Services/HistoryService.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/History/HistoryCardText.h"

#include <algorithm>
#include <utility>

HistoryViewModel::HistoryViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
    cards_.setItems(services_.history.items());
    connect(&services_.history, &HistoryService::itemsChanged, this, &HistoryViewModel::reloadItems);
    connect(&services_.history, &HistoryService::retentionChanged, this, &HistoryViewModel::retentionChanged);
    connect(&services_.navigator, &AppNavigator::historyFocusChanged, this, [this] {
        if (services_.navigator.historyFocus()) {
            emit focusRequested();
        }
    });
    for (const auto changed : {&AudioPlayerService::isPlayingChanged, &AudioPlayerService::currentTimeChanged,
                               &AudioPlayerService::durationChanged}) {
        connect(&services_.player, changed, this, &HistoryViewModel::playbackChanged);
    }
}

HistoryViewModel::~HistoryViewModel() = default;

bool HistoryViewModel::hasItems() const
{
    return !services_.history.items().empty();
}

QString HistoryViewModel::countLine() const
{
    return HistoryCardText::countLine(qsizetype(services_.history.items().size()));
}

QString HistoryViewModel::retentionText() const
{
    return HistoryRetentionSummary::text(services_.history.dictationRetention(),
                                         services_.history.recordingRetention());
}

bool HistoryViewModel::isPlaying() const
{
    return services_.player.isPlaying();
}

double HistoryViewModel::currentTime() const
{
    return services_.player.currentTime();
}

double HistoryViewModel::duration() const
{
    return services_.player.duration();
}

const HistoryItem* HistoryViewModel::find(const QUuid& id) const
{
    const auto& items = services_.history.items();
    const auto found = std::ranges::find(items, id, &HistoryItem::id);
    return found == items.end() ? nullptr : &*found;
}

void HistoryViewModel::toggle(const QString& id)
{
    const QUuid uuid(id);
    if (expanded_ == uuid) {
        collapse();
        services_.player.stop();
    } else if (const HistoryItem* item = find(uuid)) {
        expand(*item);
    }
}

void HistoryViewModel::expand(const HistoryItem& item)
{
    setExpanded(item.id);
    if (HistoryCardText::recordingExists(item)) {
        services_.player.loadAudio(item.audioFileURL->toLocalFile());
    } else {
        services_.player.reset();
    }
}

void HistoryViewModel::collapse()
{
    setExpanded(std::nullopt);
}

void HistoryViewModel::setExpanded(std::optional<QUuid> id)
{
    expanded_ = id;
    cards_.setExpanded(id);
    detail_.show(id ? std::optional<HistoryItem>(*find(*id)) : std::nullopt);
}

void HistoryViewModel::reloadItems()
{
    cards_.setItems(services_.history.items());
    if (expanded_ && !find(*expanded_)) {
        collapse();
    } else if (expanded_) {
        detail_.show(*find(*expanded_));
    }
    emit itemsChanged();
}

void HistoryViewModel::copyShownVersion()
{
    if (!detail_.item()) {
        return;
    }
    services_.copy(detail_.shownText());
    setShowsCopyToast(true);
    auto hide = toastHides_.insert(toastHides_.end(), nullptr);
    *hide = services_.scheduler.after(copyToastSeconds, [this, hide] {
        setShowsCopyToast(false);
        toastHides_.erase(hide);
    });
}

void HistoryViewModel::setShowsCopyToast(bool shows)
{
    if (showsCopyToast_ != shows) {
        showsCopyToast_ = shows;
        emit showsCopyToastChanged();
    }
}

void HistoryViewModel::requestDelete(const QString& id)
{
    const HistoryItem* item = find(QUuid(id));
    if (!item) {
        return;
    }
    pendingDeletion_ = item->id;
    deletionMessage_ = HistoryCardText::deletionMessage(HistoryCardText::recordingExists(*item));
    emit pendingDeletionChanged();
}

void HistoryViewModel::confirmDelete()
{
    const std::optional<QUuid> id = std::exchange(pendingDeletion_, std::nullopt);
    if (!id) {
        return;
    }
    if (expanded_ == id) {
        collapse();
        services_.player.reset();
    }
    services_.history.deleteItem(*id, true);
    emit pendingDeletionChanged();
}

void HistoryViewModel::cancelDelete()
{
    if (std::exchange(pendingDeletion_, std::nullopt)) {
        emit pendingDeletionChanged();
    }
}

void HistoryViewModel::requestClearAll()
{
    asksToClearAll_ = true;
    emit asksToClearAllChanged();
}

void HistoryViewModel::confirmClearAll()
{
    if (!std::exchange(asksToClearAll_, false)) {
        return;
    }
    // The expanded card's recording goes with the history, so the player lets go of it first.
    if (expanded_) {
        collapse();
        services_.player.reset();
    }
    services_.history.clearAll();
    emit asksToClearAllChanged();
}

void HistoryViewModel::cancelClearAll()
{
    if (std::exchange(asksToClearAll_, false)) {
        emit asksToClearAllChanged();
    }
}

void HistoryViewModel::exportHistory()
{
    services_.exportHistory();
}

void HistoryViewModel::changeRetention()
{
    services_.navigator.showSettings(SettingsTab::privacy);
}

void HistoryViewModel::togglePlayback()
{
    if (services_.player.isPlaying()) {
        services_.player.pause();
    } else {
        services_.player.play();
    }
}

void HistoryViewModel::showRecordingInFolder()
{
    if (detail_.audioFileExists()) {
        services_.revealFile(detail_.audioPath());
    }
}

int HistoryViewModel::serveFocus()
{
    const std::optional<QUuid> id = services_.navigator.historyFocus();
    if (!id) {
        return -1;
    }
    services_.navigator.setHistoryFocus(std::nullopt);
    const HistoryItem* item = find(*id);
    if (!item) {
        return -1;
    }
    expand(*item);
    return cards_.indexOf(*id);
}
