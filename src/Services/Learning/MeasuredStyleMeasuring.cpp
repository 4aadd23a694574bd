#include "Services/Learning/MeasuredStyleMeasuring.h"

#include "Services/Learning/StyleMeasureLanguage.h"
#include "Services/Learning/StyleMeasureRecording.h"
#include "Services/Learning/StyleMeasureResolution.h"
#include "Services/Learning/StyleMeasureWording.h"

const MeasuredStyleMeasuring& MeasuredStyleMeasuring::shared()
{
    static const MeasuredStyleMeasuring measuring;
    return measuring;
}

QStringList MeasuredStyleMeasuring::languageHints(const std::optional<QString>& language) const
{
    return StyleMeasure::languageHints(language);
}

std::optional<QString> MeasuredStyleMeasuring::language(const QString& text, const QStringList& hints) const
{
    return StyleMeasure::language(text, hints);
}

std::optional<ResolvedTrait> MeasuredStyleMeasuring::resolve(MeasuredTrait trait, const QString& language,
                                                             InterfaceSurface surface,
                                                             const std::optional<StylePerson>& person,
                                                             const MeasuredStyle& style, const QDateTime& now) const
{
    return StyleMeasure::resolve(trait, language, surface, person, style, now);
}

std::map<MeasuredTrait, ResolvedTrait> MeasuredStyleMeasuring::resolveAll(const std::optional<QString>& language,
                                                                          InterfaceSurface surface,
                                                                          const std::optional<StylePerson>& person,
                                                                          const MeasuredStyle& style,
                                                                          const QDateTime& now) const
{
    return StyleMeasure::resolveAll(language, surface, person, style, now);
}

std::optional<QString> MeasuredStyleMeasuring::line(const std::map<MeasuredTrait, ResolvedTrait>& resolved,
                                                    InterfaceSurface surface, const std::optional<StylePerson>& person,
                                                    const std::set<MeasuredTrait>& omitting) const
{
    return StyleMeasure::line(resolved, surface, person, omitting);
}

StyleMeasure::Measurement MeasuredStyleMeasuring::measure(const QString& text, InterfaceSurface surface,
                                                          const std::optional<QString>& recipient,
                                                          const std::optional<QString>& writer,
                                                          const std::optional<QString>& baseline, bool structure,
                                                          const QStringList& languageHints,
                                                          const std::optional<QString>& fallbackLanguage) const
{
    return StyleMeasure::measure(text, surface, recipient, writer, baseline, structure, languageHints,
                                 fallbackLanguage);
}

void MeasuredStyleMeasuring::record(const StyleMeasure::Measurement& measurement, InterfaceSurface surface,
                                    const std::optional<StylePerson>& person, MeasuredStyle& style,
                                    const QDateTime& now) const
{
    StyleMeasure::record(measurement, surface, person, style, now);
}

MeasuredLevel MeasuredStyleMeasuring::merged(const MeasuredLevel& kept, const MeasuredLevel& moved) const
{
    return StyleMeasure::merged(kept, moved);
}
