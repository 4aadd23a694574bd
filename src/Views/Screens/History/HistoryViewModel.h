#pragma once

#include "Utilities/Scheduler.h"
#include "Views/Screens/History/HistoryCardDetail.h"
#include "Views/Screens/History/HistoryCardList.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <list>
#include <memory>
#include <optional>

class AppNavigator;
class AudioPlayerService;
class HistoryService;

// The history page: the stored dictations as cards, at most one expanded with its recording
// loaded in the shared player, copying with a short toast, deleting one dictation or all after a
// question, the export, the retention sentence, and the dictation another page asked to show.
//
// The page keeps no data of its own: dictations come from the history service, playback from
// the shared player, and requests to show a dictation from the navigator. Main thread only.
class HistoryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the History page's view model.")
    Q_PROPERTY(HistoryCardList* cards READ cards CONSTANT)
    Q_PROPERTY(HistoryCardDetail* detail READ detail CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY itemsChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY itemsChanged)
    Q_PROPERTY(QString retentionText READ retentionText NOTIFY retentionChanged)
    Q_PROPERTY(bool showsCopyToast READ showsCopyToast NOTIFY showsCopyToastChanged)
    Q_PROPERTY(bool asksToDelete READ asksToDelete NOTIFY pendingDeletionChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessage NOTIFY pendingDeletionChanged)
    Q_PROPERTY(bool asksToClearAll READ asksToClearAll NOTIFY asksToClearAllChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY playbackChanged)
    Q_PROPERTY(double duration READ duration NOTIFY playbackChanged)

public:
    static constexpr double copyToastSeconds = 2.0;

    struct Collaborators {
        HistoryService& history;
        AudioPlayerService& player;
        AppNavigator& navigator;
        Scheduler& scheduler;
        // Replaces the clipboard's content by the text alone.
        std::function<void(const QString&)> copy;
        std::function<void()> exportHistory;
        // Shows the recording file selected in the file manager.
        std::function<void(const QString& path)> revealFile;
    };

    explicit HistoryViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~HistoryViewModel() override;

    HistoryCardList* cards() { return &cards_; }
    HistoryCardDetail* detail() { return &detail_; }
    bool hasItems() const;
    QString countLine() const;
    QString retentionText() const;
    bool showsCopyToast() const { return showsCopyToast_; }
    bool asksToDelete() const { return pendingDeletion_.has_value(); }
    QString deletionMessage() const { return deletionMessage_; }
    bool asksToClearAll() const { return asksToClearAll_; }
    bool isPlaying() const;
    double currentTime() const;
    double duration() const;
    std::optional<QUuid> expandedItemId() const { return expanded_; }

    // Expands the card, collapsing any other, or collapses it when it is the expanded one.
    Q_INVOKABLE void toggle(const QString& id);
    // Puts the expanded card's shown version on the clipboard.
    Q_INVOKABLE void copyShownVersion();
    Q_INVOKABLE void requestDelete(const QString& id);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void requestClearAll();
    Q_INVOKABLE void confirmClearAll();
    Q_INVOKABLE void cancelClearAll();
    Q_INVOKABLE void exportHistory();
    Q_INVOKABLE void changeRetention();
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void showRecordingInFolder();
    // Serves the navigator's request to show a dictation, once: clears it, and expands the
    // dictation when it is still stored. Returns its card's row to scroll to, or -1.
    Q_INVOKABLE int serveFocus();

signals:
    void itemsChanged();
    void retentionChanged();
    void showsCopyToastChanged();
    void pendingDeletionChanged();
    void asksToClearAllChanged();
    void playbackChanged();
    // The navigator asks for a dictation while the page is shown.
    void focusRequested();

private:
    void expand(const HistoryItem& item);
    void collapse();
    void setExpanded(std::optional<QUuid> id);
    void reloadItems();
    void setShowsCopyToast(bool shows);
    const HistoryItem* find(const QUuid& id) const;

    Collaborators services_;
    HistoryCardList cards_;
    HistoryCardDetail detail_;
    std::optional<QUuid> expanded_;
    std::optional<QUuid> pendingDeletion_;
    QString deletionMessage_;
    bool asksToClearAll_ = false;
    bool showsCopyToast_ = false;
    // One hide per copy, none cancelled: several quick copies hide the toast after the first.
    std::list<std::unique_ptr<Scheduler::Call>> toastHides_;
};
