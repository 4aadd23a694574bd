#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MeasuredStyle.h"
#include "Models/MeasuredTrait.h"
#include "Models/ResolvedTrait.h"
#include "Services/Knowledge/StylePerson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// What learning asks of style measurement: the language a text is written in and the habit the
// measured counts settle for a place and person. Style learning implements it; without it no
// measured habit is ever settled.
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
};
