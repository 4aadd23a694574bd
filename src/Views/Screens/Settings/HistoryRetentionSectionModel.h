#pragma once

#include "Models/DictationRetention.h"
#include "Models/HistoryRetentionPlan.h"
#include "Models/RecordingRetention.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class HistoryService;

// The card of the two history retention choices. A choice under which nothing stored would be
// removed reaches the history at once; one that would remove dictations or recordings waits as
// the pending change until the user confirms it (Remove) or lets it go (Cancel, or closing the
// question any other way). The pickers always show the history's choices in force.
//
// Main thread only, where the history publishes its state.
class HistoryRetentionSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the history by the page that shows the card.")
    // Menu entries in order, as {title, isDivider}.
    Q_PROPERTY(QVariantList dictationChoices READ dictationChoices CONSTANT)
    Q_PROPERTY(QVariantList recordingChoices READ recordingChoices CONSTANT)
    // The entries of the choices in force.
    Q_PROPERTY(int dictationIndex READ dictationIndex NOTIFY changed)
    Q_PROPERTY(int recordingIndex READ recordingIndex NOTIFY changed)
    Q_PROPERTY(bool isConfirming READ isConfirming NOTIFY changed)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY changed)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY changed)

public:
    // A change waiting for confirmation, with what it would remove.
    struct PendingRetention {
        DictationRetention dictations;
        RecordingRetention recordings;
        HistoryRetentionPlan plan;
    };

    using Clock = std::function<QDateTime()>;

    // The plan is made at the clock's time, counting calendar days in the time zone.
    explicit HistoryRetentionSectionModel(HistoryService& history, Clock clock = &QDateTime::currentDateTimeUtc,
                                          QTimeZone timeZone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    // The one way a new pair of choices reaches the history.
    void change(DictationRetention dictations, RecordingRetention recordings);
    const std::optional<PendingRetention>& pending() const { return pending_; }
    // "3 dictations and 2 recordings": what the pending change removes; empty without one.
    QString pendingDescription() const;

    QVariantList dictationChoices() const;
    QVariantList recordingChoices() const;
    int dictationIndex() const;
    int recordingIndex() const;
    bool isConfirming() const { return pending_.has_value(); }
    QString confirmationTitle() const;
    QString confirmationMessage() const;

    // A menu entry picked; a divider is ignored.
    Q_INVOKABLE void chooseDictations(int index);
    Q_INVOKABLE void chooseRecordings(int index);
    // Remove: stores both pending choices, which removes what falls outside them.
    Q_INVOKABLE void confirm();
    // Cancel or any other dismissal: the choices in force stay.
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    void setPending(std::optional<PendingRetention> pending);

    HistoryService& history_;
    Clock clock_;
    QTimeZone timeZone_;
    std::optional<PendingRetention> pending_;
};
