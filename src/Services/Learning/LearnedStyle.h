#pragma once

#include "Models/LearningScope.h"
#include "Models/LearningState.h"
#include "Models/StyleProfile.h"
#include "Models/StyleTrait.h"
#include "Models/TraitEstimate.h"
#include "Services/Knowledge/StylePerson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StyleMeasuring;

// The two edits learned style makes to a finished dictation once the user's habit is settled: the
// full stop at the end and the capital at the start. Pure; any thread.
namespace LearnedStyle {

enum class Settled {
    yes,
    no,
    notSettled,
};

struct Styled {
    QString text;
    // At most one full-stop label, then at most one capital label.
    QStringList changes;

    bool operator==(const Styled&) const = default;
};

// Settled once the estimate has at least `minimumEvidence` and leans at least `threshold` one way.
Settled settled(const std::optional<TraitEstimate>& estimate, double minimumEvidence, double threshold);

// Asks about the full stop, then the capital, once each. Words that look like addresses, paths or
// abbreviations are left alone; the text is trimmed only when something changed.
Styled apply(const QString& text, const std::function<Settled(StyleTrait)>& settledHabit);

// The habits the profile has settled firmly; nothing changes without a profile.
Styled apply(const QString& text, const std::optional<StyleProfile>& profile);

// The habits learned for the scope and person: from the measured style once it has any level or
// was cleared, else from the scope's profile. Measured habits need `measuring`; without it they
// are never settled.
Styled apply(const QString& text, const LearningState& state, const LearningScope& scope,
             const std::optional<StylePerson>& person, const QDateTime& now, const StyleMeasuring* measuring);

}
