#pragma once

#include "Models/HistoryItem.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <vector>

class HistoryService;

// The Home page's newest dictations, at most five, newest first, each with how long ago it was
// made, its length and whether its copy was just confirmed. Follows the history; ages are as of
// the history's last change. Main thread only.
class RecentDictationList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Home page's view model holds the recent dictations.")

public:
    enum Role {
        itemIdRole = Qt::UserRole + 1,
        textRole, // the text shown and copied
        ageRole, // "5m ago"
        wordsRole, // "12 words"
        durationRole, // "1m 5s"
        copiedRole, // the copy confirmation shows
    };

    static constexpr int limit = 5;
    // How long each press of Copy shows its confirmation.
    static constexpr std::chrono::milliseconds copiedFor {1500};

    using Clock = std::function<QDateTime()>;
    // Puts the text alone on the clipboard.
    using Copy = std::function<void(const QString&)>;

    RecentDictationList(const HistoryService& history, Clock clock, Copy copy, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Copies the row's text and confirms it; each press ends its own confirmation, so a later press
    // neither cancels nor postpones an earlier one's end. A row outside the list does nothing.
    Q_INVOKABLE void copy(int row);

private:
    void follow();
    void setCopied(const QUuid& id, bool copied);

    const HistoryService& history_;
    Clock clock_;
    Copy copy_;
    std::vector<HistoryItem> shown_;
    QDateTime shownAt_;
    QSet<QUuid> copied_;
};
