#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <map>
#include <optional>
#include <vector>

// What one followed field held and what happened in it: the text when following began, the
// latest reading, what the user did not type (pastes, Tarvik's insertions) and where accepted
// suggestions stand. A plain value, used on the field observer's queue only. Positions are UTF-16
// units; the context and length limits count characters as the user sees them.
struct WritingDraft {
    // A stretch that must not count as written by the user.
    struct Excluded {
        QString text;
        // Tarvik inserted it without it being tracked as taken; false for a pasted jump.
        bool isInserted = false;
        // The accepted suggestion that, once located, already accounts for this text.
        std::optional<QUuid> coveredBy;
        bool operator==(const Excluded&) const = default;
    };

    // An accepted suggestion, anchored by the text around it.
    struct Taken {
        QUuid id;
        QString text;
        QString before;
        QString after;
        bool operator==(const Taken&) const = default;
    };

    struct Learned {
        // What the user wrote by hand; empty when too short but a suggestion was located.
        QString written;
        // The current wording of every located suggestion, by its id.
        std::map<QUuid, QString> revised;
        bool operator==(const Learned&) const = default;
    };

    // Context kept on each side of an accepted suggestion.
    static constexpr qsizetype contextLength = 80;
    // Growth of one reading, in UTF-16 units, beyond which it counts as a jump (a paste).
    static constexpr qsizetype jumpLength = 160;

    WritingDraft(const QString& text, const QDateTime& now);

    void restart(const QString& text, const QDateTime& now);
    // Restarts unless nothing changed since the draft began from this same text; whether it did.
    bool restartIfChanged(const QString& text, const QDateTime& now);
    // One reading of the field. A jump not owned by a recent dictation is set aside as pasted.
    void observe(const QString& text, const QDateTime& now, bool ownsJumps);
    void exclude(const QString& text, bool inserted, const std::optional<QUuid>& coveredBy);
    // Records an accepted suggestion, replacing an earlier record of the same one.
    void took(const QString& text, const QUuid& id, const QString& before, const QString& after);
    // What the user wrote by hand in the final text, and the current wording of each accepted
    // suggestion; none when there is neither.
    std::optional<Learned> learned(const QString& text, qsizetype minimumWords) const;

    QUuid generation;
    QDateTime started;
    QString baseline;
    QString latest;
    // The last text two consecutive readings agreed on.
    QString settled;
    QDateTime lastChange;
    bool hasChanged = false;
    std::vector<Excluded> excluded;
    std::vector<Taken> taken;

private:
    std::optional<QString> written(const QString& text, qsizetype minimumWords,
                                   const std::vector<Excluded>& exclusions) const;
};
