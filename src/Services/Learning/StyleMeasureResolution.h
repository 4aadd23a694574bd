#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/LevelTrial.h"
#include "Models/MeasuredStyle.h"
#include "Models/MeasuredTrait.h"
#include "Models/ResolvedTrait.h"
#include "Models/StyleContext.h"
#include "Models/TraitCounts.h"
#include "Services/Knowledge/StylePerson.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// Which habits are in effect for a place and person, and the bookkeeping recording relies on:
// the chain of levels, count keys, level trials, phrase candidates and pruning. Counts fade on
// read and are never written back by resolution. Pure functions of the style and `now`, any
// thread; only `promote` and `prune` change the style they are given.
namespace StyleMeasure {

// One level of a chain as seen for one count key.
struct ChainRow {
    StyleContext context;
    // The level's counts for the key faded to now; absent without a level or counts.
    std::optional<TraitCounts> counts;
    // The level's trial for the key, not faded.
    std::optional<LevelTrial> trial;
};

// Whether a narrower level predicted the message (a win) or not, per context and count key.
using TrialOutcomes = QHash<StyleContext, std::map<QString, bool>>;

// All writing, the kind of field, then the person when there is one.
std::vector<StyleContext> contexts(InterfaceSurface surface, const std::optional<StylePerson>& person);
// The count keys to try, in order: the habit's key for the language, then its "auto" key.
QStringList keys(MeasuredTrait trait, const QString& language);
std::vector<ChainRow> chainCounts(const QString& key, const std::vector<StyleContext>& chain,
                                  const MeasuredStyle& style, const QDateTime& now);

// Whether some value's share differs by at least 0.25 with intervals that do not overlap.
bool differs(const TraitCounts& narrow, const TraitCounts& rest, bool binary);
// Whether the narrow level holds its top value firmly where the broad one does not.
bool holdsMoreFirmly(const TraitCounts& narrow, const TraitCounts& broad, bool binary);
// Whether a level's trial lets its habit be used: no trial does; from 5 faded predictions the
// level must win twice as often and twice more, below that at least as often.
bool trialAllows(const std::optional<LevelTrial>& trial, const QDateTime& now);

// The row whose counts decide the habit before any share threshold: the first row with evidence
// when it is firm, a narrower firm row when nothing broader is firm, or a narrower firm row that
// differs from the rest of the writing (compared with everything but itself) and whose trial
// allows it. The last such row wins.
std::optional<std::size_t> decidingRow(const std::vector<ChainRow>& rows, bool binary, const QDateTime& now);

// The habit in effect, when its deciding level's top value is firm enough. A language key that
// decides without being firm does not fall back to the "auto" key.
std::optional<ResolvedTrait> resolve(MeasuredTrait trait, const std::optional<QString>& language,
                                     InterfaceSurface surface, const std::optional<StylePerson>& person,
                                     const MeasuredStyle& style, const QDateTime& now);
// Every habit in effect: the language first, which gives the working language when none is
// given, then the habits the kind of field measures.
std::map<MeasuredTrait, ResolvedTrait> resolveAll(const std::optional<QString>& language, InterfaceSurface surface,
                                                  const std::optional<StylePerson>& person, const MeasuredStyle& style,
                                                  const QDateTime& now);

// For each narrower level with firm counts, whether its own habit predicted the message's values
// better (a win) or worse (a loss) than the rest of the writing, by a margin of 0.15.
TrialOutcomes trialOutcomes(const std::map<MeasuredTrait, QString>& values, const QString& language,
                            const std::vector<StyleContext>& chain, const MeasuredStyle& style, const QDateTime& now);

// 24 lower-case hexadecimal characters naming a phrase of a habit.
QString candidateKey(MeasuredTrait trait, const QString& value);
// Moves up to 1.0 of the weight counted as "other" onto the recognised phrase at each context.
void promote(const QString& value, const QString& key, const std::vector<StyleContext>& contexts, MeasuredStyle& style,
             const QDateTime& now);
// Drops person levels unseen for more than 180 days and all but the 300 seen last, candidates
// older than 180 days and all but the 64 newest, and places of what is gone.
void prune(MeasuredStyle& style, const QDateTime& now);

}
