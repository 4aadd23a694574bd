#pragma once

#include "Models/InterfaceSurface.h"
#include "Services/Knowledge/KnowledgeSource.h"
#include "Services/Knowledge/SupportPlace.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <vector>

// Where the writing behind a note was seen, to whom, how often and how recently: one context per
// person written to, or per app and kind of field when no single person is known. At most 12
// contexts are kept by name; weaker ones are folded into the remainder, `other`, so no counted
// observation is ever lost. A plain value that changes only as part of its note; nothing here
// reads the clock.
struct KnowledgeSupport {
    struct Context {
        QString key; // the place key; "other" for the remainder
        std::optional<QString> person; // person contexts only, following the latest message
        QStringList apps; // at most 4, the most recently used last
        std::optional<InterfaceSurface> surface; // of the message that made the context
        // Observations, each discounted by its age with a half-life of 90 days, as of `last`.
        double weight = 0;
        qint64 messages = 0;
        qint64 dictations = 0;
        qint64 people = 0; // person contexts folded into this one; the remainder only
        QDateTime first;
        QDateTime last;

        qint64 count() const;
        // The weight brought forward to the date; a date before `last` counts as `last`.
        double weightAt(const QDateTime& date) const;

        bool operator==(const Context&) const = default;
    };

    std::vector<Context> contexts; // in the order they were added
    std::optional<Context> other;

    static constexpr std::size_t maximumContexts = 12;

    // Counts one message or dictation seen at the place: into its context, or into a new one at
    // the end, folding the weakest away first when 12 are held. The person's context counted by
    // name moves to the person's present key first.
    void add(const SupportPlace& place, KnowledgeSource source, const QDateTime& date);
    // Another note's support merged into this one; the weakest are folded away until 12 remain.
    void absorb(const KnowledgeSupport& support, const QDateTime& at);
    // Moves the context to a new key, merging it into a context already there; appended at the
    // end otherwise. Never folds anything away.
    void rekey(const QString& oldKey, const QString& newKey);
    // The context folded into the remainder, its person counted in the remainder's `people`.
    void fold(const Context& context);
    static void count(const SupportPlace& place, KnowledgeSource source, const QDateTime& date, Context& into);

    // Distinct people: the person contexts plus those folded into the remainder.
    qint64 people() const;
    // Messages and dictations over all contexts and the remainder.
    qint64 count() const;
    std::optional<QDateTime> first() const;
    std::optional<QDateTime> last() const;
    // Every app the note was seen in, the most weighty first (as of `last`), ties in code-point
    // order.
    QStringList apps() const;
    // The contexts held, the remainder counting as one.
    qint64 breadth() const;
    // One English line on where and when the note was seen, with calendar days in the time zone:
    // "3 messages and 1 dictation to Anna in Mail since 3 Mar, last yesterday". Nothing while
    // nothing is counted.
    std::optional<QString> summary(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone()) const;

    // "1 message", "3 messages".
    static QString counted(qint64 count, const QString& word);
    // "today", or "since 3 Mar" within 45 days (by elapsed time), "since March" earlier in the same
    // year, "since March 2024" before it.
    static QString since(const QDateTime& date, const QDateTime& now,
                         const QTimeZone& zone = QTimeZone::systemTimeZone());
    // By whole calendar days: "today", "yesterday", "5 days ago", "3 weeks ago" up to 44 days,
    // then "in March" or "in March 2024".
    static QString ago(const QDateTime& date, const QDateTime& now,
                       const QTimeZone& zone = QTimeZone::systemTimeZone());

    bool operator==(const KnowledgeSupport&) const = default;

private:
    // Both weights brought to the later `last`; counts summed; apps united in code-point order, the
    // first 4 kept; the key, person and kind of field stay the first's.
    static Context merged(const Context& first, const Context& second);
    // Removes the context with the smallest weight at the date, the earliest on a tie, and folds
    // it into the remainder.
    void foldWeakest(const QDateTime& at);
};

// Objects with the field names as keys. A context without its key, `first` or `last` fails to read
// and is dropped from the list alone; its other fields fall back to nothing, empty or 0.
void to_json(Json::json& j, const KnowledgeSupport::Context& context);
void from_json(const Json::json& j, KnowledgeSupport::Context& context);
void to_json(Json::json& j, const KnowledgeSupport& support);
void from_json(const Json::json& j, KnowledgeSupport& support);
