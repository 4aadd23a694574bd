#pragma once

#include "Services/Learning/StyleMeasuring.h"

// Learning's view of style measurement, answered by the measuring functions themselves with
// the system's language identifier. Stateless; any thread.
class MeasuredStyleMeasuring final : public StyleMeasuring {
public:
    static const MeasuredStyleMeasuring& shared();

    QStringList languageHints(const std::optional<QString>& language) const override;
    std::optional<QString> language(const QString& text, const QStringList& hints) const override;
    std::optional<ResolvedTrait> resolve(MeasuredTrait trait, const QString& language, InterfaceSurface surface,
                                         const std::optional<StylePerson>& person, const MeasuredStyle& style,
                                         const QDateTime& now) const override;
};
