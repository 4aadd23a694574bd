#pragma once

#include "Models/InterfaceSurface.h"
#include "Utilities/WeekCalendar.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DebouncedJSONWriter;

// What became of the companion's suggestions, week by week, per kind of field and apart for
// drafts the user asked for. Keeps the current week and the eleven before it in
// "Writing/suggestions.json" of the data folder. Main thread only.
//
//     auto& tally = SuggestionTally::shared();
//     tally.record(SuggestionTally::Event::shown, InterfaceSurface::chat, false, now);
//     tally.summary(tally.period(0, 4, now), tally.period(4, 8, now));   // the writing page
//     tally.flush();                                                      // before quitting
//
// A file it cannot read, or one of a newer version, is left as it is and the tally counts in
// memory only; a file that does not decode is set aside and replaced at the next save.
class SuggestionTally : public QObject {
    Q_OBJECT

public:
    enum class Event { shown, takenWhole, takenInPart, edited, removed, turnedDown, notUsed };

    struct Counts {
        qint64 shown = 0;
        qint64 takenWhole = 0;
        qint64 takenInPart = 0;
        qint64 edited = 0;
        qint64 removed = 0;
        qint64 turnedDown = 0;
        qint64 notUsed = 0;

        qint64 taken() const { return takenWhole + takenInPart; }
        qint64 changed() const { return edited + removed; }
        void add(Event event);
        void add(const Counts& other);
        bool operator==(const Counts&) const = default;
    };

    struct Week {
        QDateTime start;
        InterfaceSurface surface = InterfaceSurface::general;
        bool asked = false;
        Counts counts;
        bool operator==(const Week&) const = default;
    };

    struct Period {
        Counts all;
        Counts asked;
        // Only the kinds of field that have a week in the period.
        std::map<InterfaceSurface, Counts> bySurface;
        bool operator==(const Period&) const = default;
    };

    // Without a file the tally counts in memory only.
    explicit SuggestionTally(std::optional<QString> fileURL, WeekCalendar calendar = {}, QObject* parent = nullptr);
    ~SuggestionTally() override;

    static SuggestionTally& shared();
    // "suggestions.json" in the folder "Writing" of the data folder.
    static QString defaultFileURL();

    // In the order the records were made.
    const std::vector<Week>& weeks() const { return weeks_; }
    bool canSave() const { return canSave_; }

    // Adds the event to the week it falls in, drops weeks older than eleven before it, and saves.
    void record(Event event, InterfaceSurface surface, bool asked, const QDateTime& now);
    // The weeks from `from` up to but not including `to` back from the current one (0 is the
    // current week), summed.
    Period period(int from, int to, const QDateTime& now) const;
    // The sentences of the writing page: nothing when no suggestion was shown recently.
    static QStringList summary(const Period& recent, const Period& earlier);

    // Writes a pending save now and returns when it is on disk.
    void flush();
    void removeAll();

signals:
    void weeksChanged();

private:
    void load(const QString& fileURL);
    void save();

    WeekCalendar calendar_;
    std::vector<Week> weeks_;
    bool canSave_ = true;
    std::unique_ptr<DebouncedJSONWriter> writer_;
};
