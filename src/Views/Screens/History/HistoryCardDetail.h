#pragma once

#include "Models/HistoryDiff.h"
#include "Models/HistoryItem.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <optional>

// The detail section of the history page's one expanded card: the dictation's versions, the one
// shown, its comparison and the learning notes, the Copy label and the recording's state.
//
// Kept by the page's view model, not by the card delegates, which the list recycles as they
// scroll: the version picked on each card is remembered by dictation id for the page's life, the
// compare choices of the expanded card until it collapses. Whether the recording is on disk is
// asked afresh at each reading, and the section is told to read again when the file changes, so
// a recording removed while the card is open shows as missing. Main thread only.
class HistoryCardDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history page's view model keeps the expanded card's detail.")
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    Q_PROPERTY(QString placeSymbol READ placeSymbol NOTIFY changed)
    Q_PROPERTY(QVariantList versions READ versionChoices NOTIFY changed)
    Q_PROPERTY(bool showsVersionControl READ showsVersionControl NOTIFY changed)
    Q_PROPERTY(QString shownKind READ shownKind NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)
    Q_PROPERTY(bool hasComparisonSource READ hasComparisonSource NOTIFY changed)
    Q_PROPERTY(QString compareLabel READ compareLabel NOTIFY changed)
    Q_PROPERTY(bool comparing READ comparing NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString followingSummary READ followingSummary NOTIFY changed)
    Q_PROPERTY(QStringList learnedChanges READ learnedChanges NOTIFY changed)
    Q_PROPERTY(QStringList lessons READ lessons NOTIFY changed)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY changed)
    Q_PROPERTY(bool audioFileExists READ audioFileExists NOTIFY changed)
    Q_PROPERTY(bool audioFileMissing READ audioFileMissing NOTIFY changed)
    Q_PROPERTY(QString audioPath READ audioPath NOTIFY changed)
    Q_PROPERTY(QUrl audioUrl READ audioUrl NOTIFY changed)
    Q_PROPERTY(QString modelUsed READ modelUsed NOTIFY changed)

public:
    explicit HistoryCardDetail(QObject* parent = nullptr);

    // The expanded dictation, or none. Another dictation starts with the default compare
    // choices; the same one, changed in the store, keeps them.
    void show(const std::optional<HistoryItem>& item);
    const std::optional<HistoryItem>& item() const { return item_; }

    // Picks the version of that kind on the shown card; an unknown kind is ignored.
    Q_INVOKABLE void selectVersion(const QString& kind);
    Q_INVOKABLE void setComparing(bool comparing);

    std::optional<HistoryVersion> shownVersion() const;
    // What Copy puts on the clipboard: the shown version's text.
    QString shownText() const;
    std::optional<HistoryDiff::Comparison> comparison() const;

    QString placeText() const;
    QString placeSymbol() const;
    QVariantList versionChoices() const;
    bool showsVersionControl() const { return versions_.size() > 1; }
    QString shownKind() const;
    QString explanation() const;
    // [{text, kind: "same" | "added" | "removed"}]: the comparison's segments while there is one,
    // otherwise the shown text as one unmarked segment.
    QVariantList segments() const;
    QString accessibleText() const;
    bool hasComparisonSource() const { return comparisonSource().has_value(); }
    QString compareLabel() const;
    bool comparing() const;
    // Empty while not comparing.
    QString summary() const;
    QString followingSummary() const;
    QStringList learnedChanges() const;
    QStringList lessons() const;
    QString copyLabel() const;
    bool audioFileExists() const;
    // The item names a recording that is not on disk.
    bool audioFileMissing() const;
    // The recording on disk; empty when it is not.
    QString audioPath() const;
    QUrl audioUrl() const;
    QString modelUsed() const;

signals:
    void changed();

private:
    std::optional<HistoryVersion::Kind> selection() const;
    std::optional<HistoryVersion> comparisonSource() const;

    // Watches the recording the shown item names, if any.
    void watchRecording();

    std::optional<HistoryItem> item_;
    std::vector<HistoryVersion> versions_;
    QFileSystemWatcher recordingWatcher_;
    std::map<QUuid, HistoryVersion::Kind> selections_;
    std::map<HistoryVersion::Kind, bool> comparisonChoices_;
};
