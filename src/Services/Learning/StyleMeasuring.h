#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MeasuredLevel.h"
#include "Models/MeasuredStyle.h"
#include "Models/MeasuredTrait.h"
#include "Models/ResolvedTrait.h"
#include "Services/Knowledge/StylePerson.h"
#include "Services/Learning/StyleMeasureMessage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>

// What learning asks of style measurement: the language a text is written in, the counting of a
// finished message, and the habits the measured counts settle for a place and person. Style
// learning implements it; without it no message is counted and no measured habit is ever settled.
class StyleMeasuring {
public:
    virtual ~StyleMeasuring() = default;

    // The user's preferred languages followed by `language`, normalised, without repeats or "auto".
    virtual QStringList languageHints(const std::optional<QString>& language) const = 0;
    // The normalised language of a text of at least four words, when it is recognised surely enough.
    virtual std::optional<QString> language(const QString& text, const QStringList& hints) const = 0;
    // The habit as the measured style settles it for the language, kind of field and person; none
    // when no level settles it.
    virtual std::optional<ResolvedTrait> resolve(MeasuredTrait trait, const QString& language, InterfaceSurface surface,
                                                 const std::optional<StylePerson>& person, const MeasuredStyle& style,
                                                 const QDateTime& now) const = 0;

    // All habits in effect for the place and person, the language first.
    virtual std::map<MeasuredTrait, ResolvedTrait>
    resolveAll(const std::optional<QString>& language, InterfaceSurface surface,
               const std::optional<StylePerson>& person, const MeasuredStyle& style, const QDateTime& now) const = 0;
    // The habits as one sentence for the prompt, leaving out `omitting`; none without a habit.
    virtual std::optional<QString> line(const std::map<MeasuredTrait, ResolvedTrait>& resolved,
                                        InterfaceSurface surface, const std::optional<StylePerson>& person,
                                        const std::set<MeasuredTrait>& omitting) const = 0;

    // What a finished message shows of the writer's habits.
    virtual StyleMeasure::Measurement
    measure(const QString& text, InterfaceSurface surface, const std::optional<QString>& recipient,
            const std::optional<QString>& writer, const std::optional<QString>& baseline, bool structure,
            const QStringList& languageHints, const std::optional<QString>& fallbackLanguage) const = 0;
    // Counts a measurement into the style as of the message's date.
    virtual void record(const StyleMeasure::Measurement& measurement, InterfaceSurface surface,
                        const std::optional<StylePerson>& person, MeasuredStyle& style, const QDateTime& now) const = 0;
    // Two levels of one person as one, keeping the first one's context.
    virtual MeasuredLevel merged(const MeasuredLevel& kept, const MeasuredLevel& moved) const = 0;
};
