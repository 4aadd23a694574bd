#pragma once

#include "Models/HistoryItem.h"
#include "Models/SetupKeyGuide.h"

#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

class HistoryService;
class PermissionMonitor;
class SetupGuideModel;

// The setup guide's try-it step while it is shown: how to dictate into the practice box with the
// chosen key, and whether a dictation has happened since the step appeared, or why none can yet.
// The ordinary dictation road does the work; the step only watches the history. A dictation is
// an entry the history did not hold when the step appeared, so one made after removals, or into a
// history already full to its cap, counts too. Main thread only.
class SetupTryItStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its try-it page.")
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    Q_PROPERTY(bool hasDictated READ hasDictated NOTIFY changed)
    // As SetupKeyReference::sections.
    Q_PROPERTY(QVariantList reference READ reference NOTIFY changed)

public:
    struct Status {
        QString text;
        QString icon;

        bool operator==(const Status&) const = default;
    };

    struct Readiness {
        bool hasDictated = false;
        bool microphoneAuthorized = false;
        bool modelSelected = false;
        bool anyDownloadRunning = false;
    };

    static QString subtitle(const SetupKeyGuide& keys);
    static Status status(const Readiness& readiness);
    static bool hasNewEntry(const QSet<QUuid>& atStart, const std::vector<HistoryItem>& items);

    SetupTryItStepModel(SetupGuideModel& guide, HistoryService& history, PermissionMonitor& permissions,
                        std::function<bool()> isAnyDownloadRunning, QObject* parent = nullptr);

    QString subtitle() const;
    QString status() const { return current().text; }
    QString statusIcon() const { return current().icon; }
    bool hasDictated() const;
    QVariantList reference() const;

signals:
    // Also when the history or a download changed: everything is read afresh.
    void changed();

private:
    Status current() const;

    SetupGuideModel& guide_;
    HistoryService& history_;
    PermissionMonitor& permissions_;
    std::function<bool()> isAnyDownloadRunning_;
    QSet<QUuid> atStart_;
};
