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
    std::map<MeasuredTrait, ResolvedTrait> resolveAll(const std::optional<QString>& language, InterfaceSurface surface,
                                                      const std::optional<StylePerson>& person,
                                                      const MeasuredStyle& style, const QDateTime& now) const override;
    std::optional<QString> line(const std::map<MeasuredTrait, ResolvedTrait>& resolved, InterfaceSurface surface,
                                const std::optional<StylePerson>& person,
                                const std::set<MeasuredTrait>& omitting) const override;
    StyleMeasure::Measurement measure(const QString& text, InterfaceSurface surface,
                                      const std::optional<QString>& recipient, const std::optional<QString>& writer,
                                      const std::optional<QString>& baseline, bool structure,
                                      const QStringList& languageHints,
                                      const std::optional<QString>& fallbackLanguage) const override;
    void record(const StyleMeasure::Measurement& measurement, InterfaceSurface surface,
                const std::optional<StylePerson>& person, MeasuredStyle& style, const QDateTime& now) const override;
    MeasuredLevel merged(const MeasuredLevel& kept, const MeasuredLevel& moved) const override;
};
